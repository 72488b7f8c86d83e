// The drives read from a table of mount lines, as /proc/self/mounts gives them.
#include "app/drives.hpp"

#include <QTest>

class DrivesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void mountTableGivesTheDrivesThatHoldUserFiles();
};

void DrivesTest::mountTableGivesTheDrivesThatHoldUserFiles() {
    const std::string table = "sysfs /sys sysfs rw,nosuid 0 0\n"
                              "proc /proc proc rw 0 0\n"
                              "/dev/sda1 / ext4 rw,relatime 0 0\n"
                              "tmpfs /run tmpfs rw 0 0\n"
                              "cgroup2 /sys/fs/cgroup cgroup2 rw 0 0\n"
                              "/dev/sdb1 /media/me/My\\040Stick vfat rw 0 0\n"
                              "//server/Share /mnt/share cifs rw 0 0\n"
                              "me@host:/srv /mnt/ssh fuse.sshfs rw 0 0\n"
                              "/dev/sr0 /media/cd iso9660 ro 0 0\n"
                              "/dev/sdc1 /data ext4 rw 0 0\n"
                              "/dev/sdc2 /data xfs rw 0 0\n" // mounted over the one before
                              "binfmt_misc /proc/sys/fs/binfmt_misc binfmt_misc rw 0 0\n"
                              "broken line\n"
                              "\n";
    const std::vector<tondril::MountLine> mounts = tondril::parseMountTable(table);
    QCOMPARE(mounts.size(), std::size_t{12});
    QCOMPARE(mounts[5].mountPath, std::string("/media/me/My Stick"));

    const auto removable = [](const std::string& device) { return device == "/dev/sdb1"; };
    QStringList lines;
    for (const tondril::Drive& drive : tondril::drivesOf(mounts, removable)) {
        lines << tondril::driveLine(drive);
    }
    QCOMPARE(lines, (QStringList{"/: []", "/data: []", "/media/cd: []",
                                 "/media/me/My Stick:", "/mnt/share: //server/share",
                                 "/mnt/ssh: me@host:/srv", "/run: []"}));
    const std::vector<tondril::Drive> drives = tondril::drivesOf(mounts, removable);
    QCOMPARE(drives[2].kind, tondril::DriveKind::cd);
    QCOMPARE(drives[6].kind, tondril::DriveKind::ramDisk);
}

QTEST_MAIN(DrivesTest)
#include "drives_test.moc"
