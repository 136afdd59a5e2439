#pragma once

#include <QString>
#include <QStringList>
#include <array>

// The five modules of the one-click scan, by their fixed number (the value a
// result row stores), with their switches, the tool each opens and the
// folders they scan.
class OneScanModules
{
public:
    enum Module : int { SystemJunk = 0, Adware = 1, Duplicates = 2, LargeOld = 3, Startup = 4 };
    static constexpr int count = 5;

    // The switch key: the key text through the interface-language lookup
    // (no table holds it, so it comes back unchanged); empty for other numbers.
    static QString keyWithIndex(int module);
    static QStringList keys();
    // On when the user defaults hold nothing under the key or a true value.
    static bool needScan(int module);
    // Every module's switch as it stands now, by module number.
    using Switches = std::array<bool, count>;
    static Switches switches();

    // The shell's tool id and the index of that tool's screen (-1: none used).
    static int toolId(int module);
    static int screenIndex(int module);
    // English caption shown while the module scans, and its icon ("" for junk).
    static QString caption(int module);
    static QString icon(int module);

    // "LargeSavePaths" when it holds folders, else Downloads of the real home.
    static QStringList largeOldFolders();
    // "DuplicateSavePaths" when it holds folders, else Pictures, Movies,
    // Music, Downloads and Documents of the real home.
    static QStringList duplicateFolders();
    // Without repeats and without folders inside another listed one: a nested
    // root would let an engine see one file twice.
    static QStringList reduced(const QStringList &folders);
};
