/*
 * Runs the install_update body as found in the command table, with payloads that it refuses.
 */
#include "commands/install_update.h"

#include <gtest/gtest.h>

namespace {

TEST(InstallUpdateCommand, TableRunsTheBodyWithItsArguments) {
    application::App app(context::build_app_context(context::embedded_assets()), platform::Platform{});
    commands::CommandScope scope = commands::scope_for(app);
    const auto* body = commands::find_body("install_update");
    ASSERT_NE(body, nullptr);

    // Decoding fails on the absent field, so the updater is not reached.
    auto missing = (*body)(scope, "install_update", R"({"args": {"url": "https://x/a.run"}})");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), "invalid args `args` for command `install_update`: missing field `sha256_url`");

    // Here the arguments decode, as an array in field order, and the refusal comes from the
    // updater's host check. The sentence shows the host in lower case although the address has
    // capitals.
    auto elsewhere =
        (*body)(scope, "install_update", R"({"args": ["https://Mirror.Example/a.run", "https://mirror.example/s"]})");
    ASSERT_FALSE(elsewhere);
    EXPECT_EQ(elsewhere.error(),
              "This update would come from mirror.example, not from downloads.torvena.com. Torvena Manager only "
              "installs updates from downloads.torvena.com. Check the update server setting on the recorder.");
}

}  // namespace
