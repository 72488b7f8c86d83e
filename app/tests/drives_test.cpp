// The drives read from a mount table as /proc/self/mountinfo gives it, with the labels of
// a folder of label links as /dev/disk/by-label holds them.
#include "app/lists/drives.hpp"
#include "engine/fs/posix_file_system.hpp"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class DrivesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void mountTableGivesTheDrivesThatHoldUserFiles();
    void labelsComeFromTheLinksOfTheirDevices();
    void drivesAreTheFileSystemsMounts();
};

void DrivesTest::mountTableGivesTheDrivesThatHoldUserFiles() {
    // In the kernel's form: id, parent id, device number, root, path, options, "-", type,
    // source, options.
    const std::string table =
        "21 1 0:20 / /proc rw - proc proc rw\n"
        "22 1 0:21 / /sys rw - sysfs sysfs rw\n"
        "27 1 254:0 / / rw - ext4 /dev/sda1 rw\n"
        "28 27 0:25 / /run rw - tmpfs tmpfs rw\n"
        "29 22 0:26 / /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n"
        "30 27 8:17 / /media/me/My\\040Stick rw - vfat /dev/sdb1 rw\n"
        "31 27 0:40 / /mnt/share rw - cifs //server/Share rw\n"
        "32 27 0:41 / /mnt/ssh rw - fuse.sshfs me@host:/srv rw\n"
        "33 27 11:0 / /media/cd ro - iso9660 /dev/sr0 ro\n"
        "34 27 8:33 / /data rw - ext4 /dev/sdc1 rw\n"
        "35 34 8:34 / /data rw - xfs /dev/sdc2 rw\n" // covers the one before
        "36 21 0:50 / /proc/sys/fs/binfmt_misc rw - binfmt_misc binfmt_misc rw\n"
        "37 27 0:51 / /mnt/drive rw - fuse.rclone gdrive:photos rw\n"
        "38 27 0:52 / /srv/vm rw - virtiofs host rw\n"
        "39 27 8:49 / /mnt/a\\134b\\011c rw - ext4 /dev/sdd1 rw\n"
        "40 27 0:53 / /mnt/vault rw - fuse stalled rw\n"
        "42 27 0:54 / /run/user/1000/gvfs rw - fuse.gvfsd-fuse gvfsd-fuse rw\n"
        "41 23 0:24 / /dev/pts rw - devpts devpts rw\n"
        "broken line\n"
        "\n";
    // mountsOfTable splits the text into lines and userMounts drops the kernel's own file systems;
    // the list below keeps table order, decodes the escapes \040, \134 and \011 to a space, a
    // backslash and a tab, and keeps only the later of the two mounts on /data.
    const std::vector<tondril::MountLine> mounts =
        tondril::userMounts(tondril::mountsOfTable(table));
    QStringList paths;
    for (const tondril::MountLine& mount : mounts) {
        paths << QString::fromStdString(mount.mountPath + ' ' + mount.type);
    }
    // Gone are proc, sysfs, cgroup2, binfmt_misc, devpts, the gvfsd-fuse mount under /run/user,
    // the broken line and the empty line; tmpfs on /run and a bare fuse mount stay.
    QCOMPARE(paths, (QStringList{"/ ext4", "/run tmpfs", "/media/me/My Stick vfat",
                                 "/mnt/share cifs", "/mnt/ssh fuse.sshfs", "/media/cd iso9660",
                                 "/data xfs", "/mnt/drive fuse.rclone", "/srv/vm virtiofs",
                                 "/mnt/a\\b\tc ext4", "/mnt/vault fuse"}));

    // Only the stick's device counts as removable, so its kind comes from this predicate and not
    // from its mount path under /media.
    const auto isRemovable = [](const std::string& device) { return device == "/dev/sdb1"; };
    const QTemporaryDir noLinks;
    // An empty link folder gives no device a label, so every local drive below shows empty
    // brackets.
    const tondril::VolumeLabels noLabels("/dev/", noLinks.path().toStdString());
    QStringList lines;
    QList<tondril::DriveKind> kinds;
    // drivesOf sorts the drives by mount path, unlike userMounts, which keeps table order.
    for (const tondril::Drive& drive : tondril::drivesOf(mounts, isRemovable, noLabels)) {
        lines << tondril::driveLine(drive);
        kinds << drive.kind;
    }
    using enum tondril::DriveKind;
    // A network drive shows its source, lowercased, in place of a label; the removable stick shows
    // nothing after its colon.
    QCOMPARE(lines, (QStringList{"/: []", "/data: []", "/media/cd: []", "/media/me/My Stick:",
                                 "/mnt/a\\b\tc: []", "/mnt/drive: gdrive:photos",
                                 "/mnt/share: //server/share", "/mnt/ssh: me@host:/srv",
                                 "/mnt/vault: []", "/run: []", "/srv/vm: []"}));
    // tmpfs counts as a RAM disk, iso9660 as a CD, and cifs and the sshfs and rclone fuse mounts
    // as network; virtiofs and a plain fuse mount stay fixed.
    QCOMPARE(kinds, (QList<tondril::DriveKind>{fixed, fixed, cd, removable, fixed, network, network,
                                               network, fixed, ramDisk, fixed}));
    // An empty table yields no mounts rather than failing.
    QVERIFY(tondril::userMounts(tondril::mountsOfTable("")).empty());
}

void DrivesTest::labelsComeFromTheLinksOfTheirDevices() {
    QTemporaryDir root;
    const QDir dir(root.path());
    QVERIFY(dir.mkpath("dev/mapper") && dir.mkpath("by-label"));
    for (const char* device : {"dev/sda1", "dev/dm-0", "dev/sdb1"}) {
        QFile file(dir.filePath(device));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // Links as the device manager makes them: relative, a label's space escaped.
    QVERIFY(QFile::link("../dev/sda1", dir.filePath("by-label/Data\\x20Disk")));
    QVERIFY(QFile::link("../dev/dm-0", dir.filePath("by-label/CRYPT")));
    // mapper/home reaches the labelled dm-0 only through this second relative link, so a label is
    // found only if the mount's own device path is followed through its link too.
    QVERIFY(QFile::link("../dm-0", dir.filePath("dev/mapper/home")));
    const std::string at = dir.path().toStdString() + '/';
    // Device paths are read under at + "dev/", and each link's name, unescaped and lowercased,
    // becomes the label of the device it resolves to: Data\x20Disk gives [data disk].
    const tondril::VolumeLabels labels(at + "dev/", dir.filePath("by-label").toStdString());

    const std::vector<tondril::MountLine> mounts = {
        {at + "dev/sda1", "/data", "ext4", false},
        {at + "dev/mapper/home", "/home", "ext4", false}, // by a link to the labelled device
        {at + "dev/sdb1", "/media/other", "ext4", false}, // no label
        {"stalled", "/mnt/fuse", "fuse", false},          // no device at all
        {"//Data Disk/share", "/mnt/share", "cifs", true},
    };
    QStringList lines;
    for (const tondril::Drive& drive : tondril::drivesOf(
             mounts, [](const std::string&) { return false; }, labels)) {
        lines << tondril::driveLine(drive);
    }
    // A device with no link and a source that is no device both show empty brackets; the share's
    // source is only lowercased, and no label is looked up for it.
    QCOMPARE(lines, (QStringList{"/data: [data disk]", "/home: [crypt]", "/media/other: []",
                                 "/mnt/fuse: []", "/mnt/share: //data disk/share"}));
}

// The drive list reads the mount table through the file system, so that a test can hand
// it any table, or none.
void DrivesTest::drivesAreTheFileSystemsMounts() {
    // Only mountTable is replaced, so mountedDrives sees the given table while everything else
    // stays as PosixFileSystem has it.
    class GivenTable : public tondril::PosixFileSystem {
    public:
        explicit GivenTable(tondril::MountTable table) : table_(std::move(table)) {}
        tondril::MountTable mountTable() override { return table_; }

    private:
        tondril::MountTable table_;
    };
    // The root's device does not exist, yet it still lists, with empty brackets.
    GivenTable given(
        tondril::mountsOfTable("27 1 254:0 / / rw - ext4 /nowhere/sda1 rw\n"
                               "28 27 0:25 / /run rw - tmpfs tmpfs rw\n"
                               "31 27 0:40 / /mnt/share rw - cifs //server/Share rw\n"));
    QStringList lines;
    for (const tondril::Drive& drive : tondril::mountedDrives(given)) {
        lines << tondril::driveLine(drive);
    }
    // Sorted by path again: /mnt/share comes before /run.
    QCOMPARE(lines, (QStringList{"/: []", "/mnt/share: //server/share", "/run: []"}));
    // A table with no lines whose read failed with EACCES gives an empty drive list, not an error.
    GivenTable unread({{}, tondril::failureFromErrno(EACCES)});
    QVERIFY(tondril::mountedDrives(unread).empty());
}

QTEST_MAIN(DrivesTest)
#include "drives_test.moc"
