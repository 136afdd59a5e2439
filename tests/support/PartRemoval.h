#pragma once

#include <gtest/gtest.h>
#include <ostream>
#include <string>

// What keeps part of a checked folder on the disk while a clean takes the
// rest, with the reason the page and the console log then give. Each case
// has a language of its own, so the screens that show the reason are seen
// in all three.
namespace PartRemoval {

enum class Holder {
    Mount, // a tmpfs mounted inside the folder
    Locked, // a folder inside it that nothing can be removed from
    Stop, // STOP, pressed after a few of its entries went
};

struct Case
{
    Holder holder;
    const char *name;
    const char *language;
    const char *why;
};

inline void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

inline auto cases()
{
    return ::testing::Values(Case{Holder::Mount, "MountInEnglish", "en", "a folder inside it is on another disk"},
        Case{Holder::Locked, "LockedInJapanese", "ja", "Moravel has no permission to remove it"},
        Case{Holder::Stop, "StopInChinese", "zh-Hans", "the clean was stopped while it was being removed"});
}

// What left the disk, of `whole` bytes a clean was to take: all but the
// `held` ones a locked folder kept, all beside a mount (which it never
// counted), some but not all after a Stop.
inline void expectWent(const Case &c, qint64 went, qint64 whole, qint64 held)
{
    if (c.holder == Holder::Stop) {
        EXPECT_GT(went, 0);
        EXPECT_LT(went, whole);
    } else {
        EXPECT_EQ(went, c.holder == Holder::Locked ? whole - held : whole);
    }
}

inline std::string caseName(const ::testing::TestParamInfo<Case> &info)
{
    return info.param.name;
}

} // namespace PartRemoval
