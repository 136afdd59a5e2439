/*
 * Plants duplicates whose contents come from fixed seeds, next to decoys that match them in size
 * but not in bytes, and runs scan, Smart and removal on the real screen. The counts afterwards are
 * taken from the disk, without saying which copy of a group has to survive. The helpers build the
 * contents and count the paths that still exist.
 */
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>

#include "duplicates/DuplicateFile.h"
#include "duplicates/ui/DuplicateDetailNewVC.h"
#include "duplicates/ui/DuplicatePreviewView.h"
#include "duplicates/ui/DuplicateScreenFixture.h"
#include "duplicates/ui/DuplicateViewController.h"
#include "platform/UserDefaults.h"

namespace {

QByteArray photo(int seed)
{
    // Red and green are random and blue is a gradient, so the JPEG stays large. The same seed
    // gives the same picture.
    QImage image(420, 320, QImage::Format_RGB32);
    QRandomGenerator generator{quint32(seed)};
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(generator.bounded(256), generator.bounded(256), (x + y) % 256));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 95);
    return bytes;
}

QByteArray text(int lines, const char *word)
{
    // The line number makes the lines differ. 1500 lines with the word "notes" come to 93'390
    // bytes.
    QByteArray bytes;
    for (int i = 0; i < lines; ++i)
        bytes += QByteArray(word) + " line " + QByteArray::number(i) + " of the quarterly notes, kept twice by accident\n";
    return bytes;
}

int existing(const QStringList &relatives)
{
    // Folders count as well as files, which the album check relies on.
    int n = 0;
    for (const QString &relative : relatives)
        n += QFileInfo::exists(DuplicateScreenTest::home(relative)) ? 1 : 0;
    return n;
}

} // namespace

// The real screens through the application delegate over a home with
// duplicate photos, documents, a duplicated folder and same-size decoys:
// scan, Smart, remove, and on disk one copy of every group stays.
TEST_F(DuplicateScreenTest, EndToEndScanSmartRemoveKeepsOneCopyOfEachGroup)
{
    const QByteArray beach = photo(1);
    writeFile("Pictures/beach.jpg", beach);
    writeFile("Pictures/beach (1).jpg", beach);
    writeFile("Pictures/Backup/beach.jpg", beach);
    const QByteArray notes = text(1500, "notes");
    writeFile("Downloads/notes.txt", notes);
    writeFile("Downloads/notes backup.txt", notes);
    const QByteArray track1 = noise(90'000, 11);
    const QByteArray track2 = noise(95'000, 12);
    writeFile("Music/Album/one.bin", track1);
    writeFile("Music/Album/two.bin", track2);
    writeFile("Music/Album copy/one.bin", track1);
    writeFile("Music/Album copy/two.bin", track2);
    // Decoys: the sizes of real copies with other contents.
    QByteArray otherNotes = notes;
    // One byte in the middle differs, so neither the size nor the beginning or end of the file
    // tells the decoy from the notes.
    otherNotes[otherNotes.size() / 2] = '#';
    writeFile("Movies/notes draft.txt", otherNotes);
    // Has the name and the 90'000 bytes of the album's first track, but noise from another seed.
    writeFile("Movies/one.bin", noise(90'000, 13));
    // Cut when the second photo is longer than the first and filled up with zero bytes when it is
    // shorter, so both files have exactly the same size.
    const QByteArray otherPhoto = photo(2).left(beach.size()).leftJustified(beach.size(), '\0');
    writeFile("Movies/beach edit.jpg", otherPhoto);

    launch();
    scan();
    const FileArrayList groups = DuplicateFile::shareDuplicateFile()->data();
    // The two albums hold the same two tracks and count as one group of folders. Grouped file by
    // file, the tracks would make two groups and the total would be 4.
    ASSERT_EQ(groups.size(), 3) << "photos, notes and the album folder";
    openResults();
    DuplicateDetailNewVC *browser = screen()->detailVC();
    ASSERT_EQ(browser->showData().size(), 3);
    // The shown group's preview: the text of the notes, or the photo.
    EXPECT_NE(browser->preview()->look(), DuplicatePreviewView::Empty);

    screen()->onSelectBy(FileArray::Smart);
    UserDefaults::standard().setBool("DuplicateWarningHidden", true);
    removeChecked();
    EXPECT_TRUE(screen()->cleanResult()->cannotRemovePaths().isEmpty());

    EXPECT_EQ(existing({"Pictures/beach.jpg", "Pictures/beach (1).jpg", "Pictures/Backup/beach.jpg"}), 1);
    EXPECT_EQ(existing({"Downloads/notes.txt", "Downloads/notes backup.txt"}), 1);
    EXPECT_EQ(existing({"Music/Album", "Music/Album copy"}), 1);
    // Either album may be the one that stays, so its name is read from the disk before its
    // contents are checked.
    const QString keptAlbum = QFileInfo::exists(home("Music/Album")) ? "Music/Album" : "Music/Album copy";
    // The kept folder must still hold both tracks; a removal that took one track from each album
    // would fail here.
    EXPECT_EQ(existing({keptAlbum + "/one.bin", keptAlbum + "/two.bin"}), 2);
    // The decoys belong to no group, so the three of them have to outlast the removal.
    EXPECT_EQ(existing({"Movies/notes draft.txt", "Movies/one.bin", "Movies/beach edit.jpg"}), 3);
}
