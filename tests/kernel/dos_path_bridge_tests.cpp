/*
 * Converts paths between host and DOS form over a temporary directory mapped as drive E. The
 * fixture first builds a small tree, because a host path converts only if it exists. Names that do
 * not fit DOS come out as aliases, and converting back must give the exact host spelling; a path
 * without a counterpart gives nullopt.
 */
#include "kernel/dos_path_bridge.h"

#include "common/dos_fixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using namespace dos_testing;

class DosPathBridge : public DosFixture {
  protected:
    void SetUp() override {
        DosFixture::SetUp();
        drive = mapDrive('E');
        makeHostDirectory(drive + "/sub dir");
        makeHostDirectory(drive + "/sub dir/inner");
        writeHostFile(drive + "/plain.txt", "");
        // Blanks, small letters and a four-letter extension: this name cannot be an 8.3 name as it
        // stands, so the round trip has to go through aliases at several levels.
        writeHostFile(drive + "/sub dir/inner/A long name.text", "");
    }

    std::string drive;
};

TEST_F(DosPathBridge, HostPathsRoundTripThroughATemporaryDrive) {
    EXPECT_EQ(kernel::dosPathOfHostPath(drive), "E:\\");
    EXPECT_EQ(kernel::dosPathOfHostPath(drive + "/plain.txt"), "E:\\PLAIN.TXT");
    for (const std::string& host : {drive, drive + "/plain.txt", drive + "/sub dir",
                                    drive + "/sub dir/inner/A long name.text"}) {
        std::optional<std::string> dosPath = kernel::dosPathOfHostPath(host);
        // Stops the test here on failure, because the lines below dereference the result.
        ASSERT_TRUE(dosPath) << host;
        EXPECT_EQ(dosPath->find(' '), std::string::npos) << *dosPath; // aliases have no blank
        EXPECT_EQ(kernel::hostPathOfDosPath(*dosPath), host) << *dosPath;
    }
}

TEST_F(DosPathBridge, WhatNoDriveReachesHasNoCounterpart) {
    EXPECT_EQ(kernel::dosPathOfHostPath(scratch()), std::nullopt); // holds the drive, not on it
    EXPECT_EQ(kernel::dosPathOfHostPath(drive + "/missing"), std::nullopt);
    EXPECT_EQ(kernel::hostPathOfDosPath("Q:\\PLAIN.TXT"), std::nullopt);
    EXPECT_EQ(kernel::hostPathOfDosPath("E:\\NODIR\\PLAIN.TXT"), std::nullopt);
    EXPECT_EQ(kernel::hostPathOfDosPath(drive + "/plain.txt"), std::nullopt); // a host path
    EXPECT_EQ(kernel::hostPathOfDosPath("PLAIN.TXT"), std::nullopt);          // not a full path
    EXPECT_EQ(kernel::hostPathOfDosPath(""), std::nullopt);
}

} // namespace
