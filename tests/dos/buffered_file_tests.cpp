// The buffer under a file handle: buffers pass from closed files to new ones, and must never
// show anything of the file they served before.
#include "common/temp_dir.h"

#include "dos/buffered_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>

#include <fstream>
#include <string>

using testing_support::TempDirectory;
using testing_support::writeHostFile;

namespace {

dos::BufferedFile openHost(const std::string& path, int flags) {
    return dos::BufferedFile(dos::UniqueFd(::open(path.c_str(), flags | O_CLOEXEC, 0644)));
}

std::string readAll(dos::BufferedFile& file) {
    std::string contents;
    char piece[32767];
    while (std::optional<std::size_t> got = file.read(piece, sizeof piece)) {
        if (*got == 0) break;
        contents.append(piece, *got);
    }
    return contents;
}

std::string contentsOf(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

TEST(BufferedFile, BuffersPassedOnServeOneFileEach) {
    TempDirectory directory;
    std::string big(600000, 'b');
    writeHostFile(directory.path() + "/BIG", big);
    // A copy's two files close and give their buffers back.
    dos::BufferedFile reader = openHost(directory.path() + "/BIG", O_RDONLY);
    dos::BufferedFile writer = openHost(directory.path() + "/COPY", O_RDWR | O_CREAT);
    std::string contents = readAll(reader);
    EXPECT_EQ(writer.write(contents.data(), contents.size()), contents.size());
    EXPECT_TRUE(reader.close());
    EXPECT_TRUE(writer.close());
    EXPECT_EQ(contentsOf(directory.path() + "/COPY"), big);

    // The next two, open together, write in turns and read back only their own bytes.
    dos::BufferedFile first = openHost(directory.path() + "/FIRST", O_RDWR | O_CREAT);
    dos::BufferedFile second = openHost(directory.path() + "/SECOND", O_RDWR | O_CREAT);
    for (int piece = 0; piece < 100; ++piece) {
        ASSERT_EQ(first.write("1111", 4), 4u);
        ASSERT_EQ(second.write("22", 2), 2u);
    }
    ASSERT_TRUE(first.seek(0));
    EXPECT_EQ(readAll(first), std::string(400, '1'));
    EXPECT_TRUE(first.close());
    EXPECT_TRUE(second.close());
    EXPECT_EQ(contentsOf(directory.path() + "/SECOND"), std::string(200, '2'));
}

TEST(BufferedFile, AReadThatMetTheEndDoesNotStopOneAfterTheFileGrew) {
    TempDirectory directory;
    writeHostFile(directory.path() + "/FILE", "small");
    dos::BufferedFile file = openHost(directory.path() + "/FILE", O_RDONLY);
    char piece[32767];
    ASSERT_EQ(file.read(piece, sizeof piece), 5u);
    EXPECT_EQ(file.read(piece, sizeof piece), 0u);
    std::ofstream(directory.path() + "/FILE", std::ios::app) << " and more";
    ASSERT_EQ(file.read(piece, sizeof piece), 9u);
    EXPECT_EQ(std::string(piece, 9), " and more");
    EXPECT_TRUE(file.close());
}

} // namespace
