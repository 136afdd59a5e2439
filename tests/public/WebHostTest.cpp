/*
 * Checks that the support address takes only the host from MORAVEL_WEB_HOST, dropping scheme, port
 * and trailing slash, and follows the variable when it changes within one process.
 */
#include <gtest/gtest.h>

#include "public/WebHost.h"

TEST(WebHost, SupportAddressLivesOnTheConfiguredHost)
{
    const struct
    {
        const char *origin;
        const char *address;
    } cases[] = {{"https://www.moravel.example/", "support@moravel.example"}, {"https://help.example.org", "support@help.example.org"},
        {"http://127.0.0.1:8123", "support@127.0.0.1"}};
    for (const auto &c : cases) {
        qputenv("MORAVEL_WEB_HOST", c.origin);
        EXPECT_EQ(WebHost::supportAddress(), QString::fromLatin1(c.address)) << c.origin;
    }
    qunsetenv("MORAVEL_WEB_HOST");
}
