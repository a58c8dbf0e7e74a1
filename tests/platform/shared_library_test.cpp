// A library opened when asked for: its functions found and called, and a library or a
// function that is not there told by name.
#include "platform/shared_library.h"

#include <gtest/gtest.h>

namespace kavrel::platform {
namespace {

TEST(SharedLibrary, FindsAndCallsAFunctionOfAnInstalledLibrary) {
    SharedLibrary math("libm.so.6");
    ASSERT_TRUE(math.isOpen()) << math.error();
    auto* cosine = math.function<double(double)>("cos");
    ASSERT_NE(cosine, nullptr) << math.error();
    EXPECT_EQ(cosine(0.0), 1.0);
    EXPECT_TRUE(math.error().empty());

    EXPECT_EQ(math.function<double(double)>("kavrel_no_such_function"), nullptr);
    EXPECT_NE(math.error().find("kavrel_no_such_function"), std::string::npos) << math.error();
    // What was missing stays told.
    EXPECT_NE(math.function<double(double)>("sin"), nullptr);
    EXPECT_NE(math.error().find("kavrel_no_such_function"), std::string::npos) << math.error();
}

TEST(SharedLibrary, ALibraryThatIsNotThereIsToldByName) {
    SharedLibrary missing("libkavrel-not-installed.so.1");
    EXPECT_FALSE(missing.isOpen());
    EXPECT_NE(missing.error().find("libkavrel-not-installed.so.1"), std::string::npos)
        << missing.error();
    EXPECT_EQ(missing.function<void()>("anything"), nullptr);
}

}  // namespace
}  // namespace kavrel::platform
