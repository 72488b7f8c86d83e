#pragma once

#include "engine/tests/support/mounts.hpp"

#include <algorithm>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

namespace tondril::test {

// Root acts as another user, with her group and supplementary groups, for as long as the
// object lives; the file-system checks then apply as they do to her.
class AsUser {
public:
    explicit AsUser(uid_t user, gid_t group = 0, std::vector<gid_t> groups = {})
        : previousGroups_(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0))) {
        expectLabelledRoot();
        EXPECT_EQ(::getgroups(static_cast<int>(previousGroups_.size()), previousGroups_.data()),
                  static_cast<int>(previousGroups_.size()));
        EXPECT_EQ(::setgroups(groups.size(), groups.data()), 0);
        EXPECT_EQ(::setegid(group == 0 ? user : group), 0);
        EXPECT_EQ(::seteuid(user), 0);
    }
    ~AsUser() {
        EXPECT_EQ(::seteuid(0), 0);
        EXPECT_EQ(::setegid(0), 0);
        EXPECT_EQ(::setgroups(previousGroups_.size(), previousGroups_.data()), 0);
    }
    AsUser(const AsUser&) = delete;
    AsUser& operator=(const AsUser&) = delete;

private:
    std::vector<gid_t> previousGroups_;
};

} // namespace tondril::test
