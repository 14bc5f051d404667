/*
 * Writes byte patterns through CompoundFileWriter into a string stream and reads them back with
 * readCompoundStream, expecting the same bytes. Each test runs once for every size in the list at
 * the end. Data is written first, patches follow, and finish comes before the output is read.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "export/compound_file_writer.h"
#include "tests/export/document_reader.h"

namespace quorvel::exports::test {

namespace {

std::string pattern(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        // The i / 251 term keeps neighbouring sectors from being equal, so swapped ones are
        // noticed: byte 0 is 0, byte 512 is (3584 + 2) & 0xFF = 2.
        bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    }
    return bytes;
}

class CompoundFile : public ::testing::TestWithParam<std::size_t> {};

// Sizes around the mini-stream cut-off, a stream of several sectors, and one
// whose allocation table outgrows the header's 109 entries.
TEST_P(CompoundFile, TheStreamComesBackWhole) {
    const std::string bytes = pattern(GetParam());
    std::stringstream out;
    CompoundFileWriter writer(out, u"Book", std::string(16, '\0'));
    // Pieces of 1000 bytes do not line up with 512-byte sectors, so writes cross sector borders.
    for (std::size_t at = 0; at < bytes.size(); at += 1000) {
        writer.write(std::string_view(bytes).substr(at, 1000));
    }
    writer.finish();
    EXPECT_EQ(readCompoundStream(out.str(), u"Book"), bytes);
}

TEST_P(CompoundFile, PatchedBytesLandInTheStream) {
    std::string bytes = pattern(GetParam());
    std::stringstream out;
    CompoundFileWriter writer(out, u"Book", std::string(16, '\0'));
    writer.write(bytes);
    writer.patch(1, "AB");
    // With the smallest size, 10, this is position 7, clear of the patch at 1 and 2.
    writer.patch(bytes.size() - 3, "Z");
    writer.finish();
    bytes.replace(1, 2, "AB");
    bytes.replace(bytes.size() - 3, 1, "Z");
    EXPECT_EQ(readCompoundStream(out.str(), u"Book"), bytes);
}

INSTANTIATE_TEST_SUITE_P(Sizes, CompoundFile,
                         ::testing::Values(std::size_t{10}, std::size_t{4095}, std::size_t{4096},
                                           std::size_t{70000}, std::size_t{8 * 1024 * 1024}));

}  // namespace

}  // namespace quorvel::exports::test
