#include "core/program_directory.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace kavrel::core {
namespace {

class ProgramDirectoryTest : public ::testing::Test {
  protected:
    void TearDown() override {
        setProgramDirectory({});
        unsetenv("KAVREL_DIR");
    }
};

TEST_F(ProgramDirectoryTest, ComesFromTheEnvironmentOrHome) {
    unsetenv("KAVREL_DIR");
    setenv("HOME", "/home/economist", 1);
    EXPECT_EQ(programDirectory(), "/home/economist/kavrel");
    setenv("KAVREL_DIR", "/srv/runs", 1);
    EXPECT_EQ(programDirectory(), "/srv/runs");
    setProgramDirectory("/tmp/out");
    EXPECT_EQ(programDirectory(), "/tmp/out");
    EXPECT_EQ(programFile("results.txt"), "/tmp/out/results.txt");
}

TEST_F(ProgramDirectoryTest, TextsNameTheDirectoryUsed) {
    setProgramDirectory("/data/study");
    EXPECT_EQ(withProgramDirectory("All results written to file c:\\kavrel\\results.txt."),
              "All results written to file /data/study/results.txt.");
    EXPECT_EQ(withProgramDirectory("Error opening c:\\kavrel\\garpe.txt.  Make sure path exists."),
              "Error opening /data/study/garpe.txt.  Make sure path exists.");
    EXPECT_EQ(withProgramDirectory("c:\\kavrel\\results.txt cannot be opened for saving.  Please "
                                   "check path to ensure the \"kavrel\" directory exists."),
              "/data/study/results.txt cannot be opened for saving.  Please check path to ensure "
              "the \"study\" directory exists.");
    setProgramDirectory("/data/study/");
    EXPECT_EQ(withProgramDirectory("the \"kavrel\" directory"), "the \"study\" directory");
    EXPECT_EQ(withProgramDirectory("no directory here"), "no directory here");
}

}  // namespace
}  // namespace kavrel::core
