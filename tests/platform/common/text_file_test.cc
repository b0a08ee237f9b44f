// SPDX-License-Identifier: MIT
// Reading the parameter file's text from its bytes.
#include "platform/common/text_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/common/text_decoding.h"
#include "support/temp_folder.h"

namespace {

class TextFileTest : public ::testing::Test {
protected:
    std::u16string write(const std::string& bytes) const {
        std::ofstream(folder / "file.txt", std::ios::binary) << bytes;
        return (folder / "file.txt").u16string();
    }

    TempFolder temp;
    // Refers into temp, so it must stay declared after it: members are initialized in the order of
    // their declaration.
    const std::filesystem::path& folder = temp.path();
};

TEST_F(TextFileTest, SelectsTheLinesOfTheRange) {
    const std::u16string path = write("one\ntwo\nthree\n");
    struct Case {
        int32_t first, last;
        std::u16string expected;
    };
    // Lines count from 1, and a last line of 0 means up to the end. The line feed after the last
    // selected line is left out, so 1..1 gives "one". The final line feed opens an empty fourth
    // line, which is why 3..9 still ends in a line feed; a start beyond that, such as 5, gives
    // empty text and no failure.
    const Case cases[] = {
        {1, 0, u"one\ntwo\nthree\n"},
        {2, 0, u"two\nthree\n"},
        {1, 1, u"one"},
        {2, 3, u"two\nthree"},
        {4, 0, u""},
        {5, 0, u""},
        {3, 9, u"three\n"},
    };
    for (const auto& c : cases) {
        // The old content shows that a successful read replaces the text even when the range
        // selects nothing.
        std::u16string text = u"untouched";
        ASSERT_TRUE(platform::readTextFile(path, c.first, c.last, text).read);
        EXPECT_EQ(text, c.expected) << c.first << ".." << c.last;
    }
}

TEST_F(TextFileTest, BadRangeOrUnreadablePathLeavesTheTextUntouchedAndSaysWhy) {
    const std::u16string path = write("x");
    // No writer opens this FIFO, so an ordinary blocking open for reading would hang the test
    // instead of failing it.
    mkfifo((folder / "fifo").c_str(), 0600);
    struct Case {
        std::u16string file;
        int32_t first, last;
        std::u16string reason;
    };
    const Case cases[] = {
        {path, 0, 0, u"no such range of lines"},
        {path, 3, 2, u"no such range of lines"},
        {(folder / "missing.txt").u16string(), 1, 0, u"No such file or directory"},
        {(folder / "file.txt" / "x").u16string(), 1, 0, u"Not a directory"},
        {folder.u16string(), 1, 0, u"Is a directory"},
        {(folder / "fifo").u16string(), 1, 0, u"a FIFO, not a regular file"},
        {u"/dev/zero", 1, 0, u"a device, not a regular file"},
        {u"", 1, 0, u"the path is empty"},
        {std::u16string(u"/tmp/a\0b", 8), 1, 0, u"the path holds a NUL character"},
        // A lone surrogate would reach the system as U+FFFD, another file's name.
        {u"\xD800", 1, 0, u"the path is not valid UTF-8"},
    };
    for (const Case& c : cases) {
        std::u16string text = u"untouched";
        const platform::FileRead read = platform::readTextFile(c.file, c.first, c.last, text);
        EXPECT_FALSE(read.read);
        // c refers into the array, so the pointer difference prints the index of the failing case.
        EXPECT_EQ(read.failure, c.reason) << (&c - cases);
        EXPECT_EQ(text, u"untouched");
    }
}

TEST(TextDecodingTest, DecodesByByteOrderMarkAndDropsCarriageReturnsBeforeLineFeeds) {
    // Bytes that contain NUL need an explicit length, since a string built from a plain literal
    // ends at the first NUL. The mark and the "a" are separate literals because "a" is a hex digit
    // and would join the escape before it. Only the carriage return directly before a line feed
    // goes: "c\r\r\n" keeps one.
    const std::pair<std::string, std::u16string> cases[] = {
        {"", u""},
        {"a\r\nb\rc\r\r\n", u"a\nb\rc\r\n"},
        {"\xEF\xBB\xBF"
         "a",
         u"a"},
        {"\xE3\x82\x88\xF0\x9F\x98\x80", u"よ\U0001F600"},
        {std::string("\xFF\xFE"
                     "a\0\r\0\n\0\x88\x30",
                     10),
         u"a\nよ"},
        {std::string("\xFE\xFF\0a\0\r\0\n\x30\x88", 10), u"a\nよ"},
        {std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), u"\U0001F600"},
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    for (const auto& [bytes, expected] : cases) {
        EXPECT_EQ(platform::decodeText(bytes), expected);
    }
}

TEST(TextDecodingTest, UndecodableBytesBecomeReplacementCharactersAndLoseNothingAfter) {
    // The start of a sequence cut short becomes one replacement, as E3 82 before "x" does, while
    // ED A0 80 gives three because A0 cannot follow ED. In the seven-byte UTF-16 case the lone low
    // surrogate gives one replacement and the odd last byte another.
    const std::pair<std::string, std::u16string> cases[] = {
        {"a\xFF"
         "b",
         u"a\uFFFDb"},
        {"a\xC3", u"a\uFFFD"},
        {"\xE3\x82"
         "x",
         u"\uFFFDx"},
        {"\xC0\xAF", u"\uFFFD\uFFFD"},
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"\x80\n-a", u"\uFFFD\n-a"},
        {std::string("\xFF\xFE"
                     "a\0\x00\xDC"
                     "b",
                     7),
         u"a\uFFFD\uFFFD"},
        {std::string("\xFF\xFE\x00\xD8"
                     "a\0",
                     6),
         u"\uFFFDa"},
    };
    for (const auto& [bytes, expected] : cases) {
        EXPECT_EQ(platform::decodeText(bytes), expected);
    }
}

}  // namespace

namespace {

// A file that says `size` and then gives `chunks`, as a reader would see a
// file written to while it reads it; `taken` counts the chunks the sink took.
platform::FileRead readChanging(uint64_t size, std::vector<std::string> chunks,
                                std::u16string& text, size_t& taken,
                                size_t unitsWanted = SIZE_MAX) {
    taken = 0;
    return platform::readTextInPieces(
        [&](platform::ByteSink& sink) {
            sink.sizeKnown(size);
            for (const std::string& chunk : chunks) {
                // Counted before the append, so the chunk at which the sink says stop is included.
                ++taken;
                if (!sink.append(chunk)) break;
            }
            // The reader returns the same result whatever it supplied, so a failure seen by the
            // tests comes from the check of the bytes against the size.
            return platform::FileRead{};
        },
        [&](std::u16string_view piece, size_t) {
            text += piece;
            // False says that the taker has enough; the default limit is too large to be reached.
            return text.size() < unitsWanted;
        });
}

}  // namespace

TEST(TextFileChangeTest, BytesOtherThanTheSizeSaidAreAFileThatChangedWhileItWasRead) {
    struct Case {
        const char* what;
        uint64_t size;
        std::vector<std::string> chunks;
        size_t takenChunks;
    };
    // In "appended to", the first four bytes fill the size told, the second chunk goes past it,
    // and "more" is never offered. In "truncated part-way" both chunks are taken, and only the end
    // of the data shows that 8 bytes came instead of 10.
    const Case cases[] = {
        {"truncated part-way", 10, {"-text=", "ab"}, 2},
        {"appended to", 4, {"-tex", "t=x\n", "more"}, 2},
        {"grown within one read", 3, {"-text=x"}, 1},
        // An endless file that tells no size, as /proc's do: the first read ends it.
        {"no size told", 0, {std::string(65536, '\0'), std::string(65536, '\0')}, 1},
    };
    for (const Case& c : cases) {
        std::u16string text;
        size_t taken = 0;
        const platform::FileRead read = readChanging(c.size, c.chunks, text, taken);
        EXPECT_FALSE(read.read) << c.what;
        EXPECT_EQ(read.failure, u"it changed while it was read") << c.what;
        EXPECT_EQ(taken, c.takenChunks) << c.what;
    }
}

TEST(TextFileChangeTest, AFileReadAsItsSizeSaysOrLeftEarlyByTheTakerIsRead) {
    std::u16string text;
    size_t taken = 0;
    EXPECT_TRUE(readChanging(8, {"-tex", "t=x\n"}, text, taken).read);
    EXPECT_EQ(text, u"-text=x\n");
    // readChanging appends to the text and its limit counts all of it, so the eight units of the
    // first read have to go.
    text.clear();
    // The first chunk brings the four units wanted, so reading stops there, and the 96 bytes not
    // read do not count as a change.
    EXPECT_TRUE(readChanging(100, {"one\n", "two\n"}, text, taken, 4).read);
    EXPECT_EQ(taken, 1u);
}
