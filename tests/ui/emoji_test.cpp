/*
 * Checks the emoji composition cache. The cache is static and shared, so each test starts with
 * clear. Every named emoji must load, report a positive duration and paint a visible frame. The
 * cache holds at most capacity names and drops the one asked least recently. Failed names are
 * remembered, so they cost no second decode. Bytes that do not form a valid composition decode to
 * nothing.
 */
#include "support/qt_printers.h"
#include "ui/widgets/emoji.h"

#include <gtest/gtest.h>

TEST(EmojiCompositions, EveryEmojiOfTheProgramDecodesAndDraws)
{
    EmojiCompositions::clear();
    for (const char *name : {"bolt", "down", "globe", "hourglass", "laptop", "lock", "phone", "shield", "sync"}) {
        const auto composition = EmojiCompositions::load(QString::fromLatin1(name));
        ASSERT_TRUE(composition) << name;
        EXPECT_GT(composition->duration(), 0) << name;
        // Half-way through the animation at 64 pixels, more than 200 of the 4096 pixels must have
        // non-zero alpha.
        const QImage frame = composition->frame(0.5, 64);
        int painted = 0;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                painted += qAlpha(frame.pixel(x, y)) > 0;
        EXPECT_GT(painted, 200) << name << ": nothing drawn";
    }
}

TEST(EmojiCompositions, LeastRecentlyAskedIsEvictedAndFailuresAreCached)
{
    EmojiCompositions::clear();
    EXPECT_FALSE(EmojiCompositions::load(QStringLiteral("missing-0")));
    EXPECT_FALSE(EmojiCompositions::load(QStringLiteral("missing-0")));
    // The repeated miss is answered from the cache, so decodes still counts one.
    EXPECT_EQ(EmojiCompositions::decodes(), 1);

    EXPECT_TRUE(EmojiCompositions::load(QStringLiteral("bolt")));
    // missing-0 and bolt are already cached, so these capacity - 2 names fill the cache exactly.
    for (int i = 1; i < EmojiCompositions::capacity - 1; ++i)
        EmojiCompositions::load(QStringLiteral("missing-%1").arg(i));
    EmojiCompositions::load(QStringLiteral("missing-0")); // asked again: now the newest
    EXPECT_EQ(EmojiCompositions::names().size(), EmojiCompositions::capacity);
    EmojiCompositions::load(QStringLiteral("sync")); // the 25th name evicts the oldest: "bolt"
    EXPECT_FALSE(EmojiCompositions::contains(QStringLiteral("bolt")));
    EXPECT_TRUE(EmojiCompositions::contains(QStringLiteral("missing-0")));
    const int before = EmojiCompositions::decodes();
    EXPECT_TRUE(EmojiCompositions::load(QStringLiteral("bolt"))); // loaded again
    EXPECT_EQ(EmojiCompositions::decodes(), before + 1);
}

TEST(EmojiCompositions, CorruptDataGivesNothing)
{
    EXPECT_FALSE(EmojiCompositions::decode(QByteArray("not gzip")));
    EXPECT_FALSE(EmojiCompositions::decode(qCompress(QByteArray("{}"))));
}
