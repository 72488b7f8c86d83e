// The drives read from a table of mount lines, as /proc/self/mounts gives them, with the
// labels of a folder of label links as /dev/disk/by-label holds them.
#include "app/lists/drives.hpp"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class DrivesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void mountTableGivesTheDrivesThatHoldUserFiles();
    void labelsComeFromTheLinksOfTheirDevices();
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
    const QTemporaryDir noLinks;
    const tondril::VolumeLabels noLabels("/dev/", noLinks.path().toStdString());
    QStringList lines;
    for (const tondril::Drive& drive : tondril::drivesOf(mounts, removable, noLabels)) {
        lines << tondril::driveLine(drive);
    }
    QCOMPARE(lines, (QStringList{"/: []", "/data: []", "/media/cd: []",
                                 "/media/me/My Stick:", "/mnt/share: //server/share",
                                 "/mnt/ssh: me@host:/srv", "/run: []"}));
    const std::vector<tondril::Drive> drives = tondril::drivesOf(mounts, removable, noLabels);
    QCOMPARE(drives[2].kind, tondril::DriveKind::cd);
    QCOMPARE(drives[6].kind, tondril::DriveKind::ramDisk);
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
    QVERIFY(QFile::link("../dm-0", dir.filePath("dev/mapper/home")));
    const std::string at = dir.path().toStdString() + '/';
    const tondril::VolumeLabels labels(at + "dev/", dir.filePath("by-label").toStdString());

    const std::vector<tondril::MountLine> mounts = {
        {at + "dev/sda1", "/data", "ext4"},
        {at + "dev/mapper/home", "/home", "ext4"}, // by a link to the labelled device
        {at + "dev/sdb1", "/media/other", "ext4"}, // no label
        {"stalled", "/mnt/fuse", "fuse"},          // no device at all
        {"//Data Disk/share", "/mnt/share", "cifs"},
    };
    QStringList lines;
    for (const tondril::Drive& drive : tondril::drivesOf(
             mounts, [](const std::string&) { return false; }, labels)) {
        lines << tondril::driveLine(drive);
    }
    QCOMPARE(lines, (QStringList{"/data: [data disk]", "/home: [crypt]", "/media/other: []",
                                 "/mnt/fuse: []", "/mnt/share: //data disk/share"}));
}

QTEST_MAIN(DrivesTest)
#include "drives_test.moc"
