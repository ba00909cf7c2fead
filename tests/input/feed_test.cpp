/*
 * Checks the input feed, a text whose lines give a frame number and an event, and how the input
 * server uses it. Parsing drops bad lines with a log entry, and each Collect call hands out the
 * events of the next frame, starting at 0. The server tests cover a feed that can't be read and no
 * feed at all; the last test covers the size limit.
 */
#include "input/ninputfeed.h"
#include "input_fixture.h"
#include <fstream>
#include <unistd.h>

TEST_F(InputTest, FeedSkipsBadLinesAndKeepsFileOrderWithinAFrame)
{
    nInputFeed feed;
    feed.Parse(
        "# a comment\n"
        "\n"
        "2 key b down   # trailing comment\n"
        "1 key a down\n"
        "2 key b up\n"
        "x key a down\n"
        "3 key nokey down\n"
        "3 key a sideways\n"
        "3 push a\n"
        "3 move 0.5\n"
        "-1 key a down\n"
        "3 button btn0 down extra\n",
        "test.feed");
    EXPECT_EQ(feed.GetNumEvents(), 3);
    // Comments and blank lines count too, so the first bad line, "x key a down", is number 6.
    for (int line : {6, 7, 8, 9, 10, 11, 12})
        EXPECT_NE(log.lines.find("nInputFeed: bad line " + std::to_string(line) + " in 'test.feed'"), std::string::npos)
            << line;

    std::vector<nInputEvent> frame;
    feed.Collect(frame);
    // Frame 0 has no events. Frame 1 comes next although its line stands below one for frame 2.
    EXPECT_TRUE(frame.empty());
    feed.Collect(frame);
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_STREQ(nKeyNames::GetName(frame[0].key), "a");
    frame.clear();
    feed.Collect(frame);
    ASSERT_EQ(frame.size(), 2u);
    // Down must stay before up: swapped, the tap would end with the key held.
    EXPECT_EQ(frame[0].type, nInputEvent::KeyDown);
    EXPECT_EQ(frame[1].type, nInputEvent::KeyUp);
}

TEST_F(InputTest, MissingFeedIsLoggedAndFeedsNothing)
{
    // Has to be set before the server is created, which is when the feed is loaded; TearDown
    // clears it.
    setenv("ZRV_INPUT", "/nonexistent/feed.txt", 1);
    auto* input = static_cast<nDI8Server*>(kernel->New("ndi8server", "/sys/servers/input"));
    // An unreadable feed still counts as active.
    EXPECT_TRUE(input->IsFeedActive());
    EXPECT_NE(log.lines.find("nDI8Server: can't read input feed '/nonexistent/feed.txt'\n"), std::string::npos);
    input->Trigger(0.0);
    EXPECT_TRUE(input->GetEvents().empty());
}

TEST_F(InputTest, WithoutFeedOrDisplayTheDevicesGiveNothing)
{
    auto* input = static_cast<nDI8Server*>(kernel->New("ndi8server", "/sys/servers/input"));
    EXPECT_FALSE(input->IsFeedActive());
    EXPECT_EQ(nInputServer::Instance(), input);
    input->Trigger(0.0);
    EXPECT_TRUE(input->GetEvents().empty());
}

// An endless or huge feed is refused before it fills the memory; one at
// the limit is read.
TEST_F(InputTest, FeedLargerThanTheLimitIsRefused)
{
    nInputFeed endless;
    EXPECT_FALSE(endless.Load("/dev/zero"));
    EXPECT_NE(log.lines.find("nInputFeed: '/dev/zero' is larger than"), std::string::npos);

    const std::string line = "0 key a down\n";
    std::string text;
    // Fills up with whole lines of 13 bytes until one more would pass the limit, so the single
    // line appended later makes the text too large.
    while (text.size() + line.size() <= nInputFeed::MaxFeedBytes)
        text += line;
    char pattern[] = "/tmp/zrv_feed_XXXXXX";
    const int fd = mkstemp(pattern);
    ASSERT_GE(fd, 0);
    close(fd);
    std::ofstream(pattern, std::ios::binary) << text;
    nInputFeed atLimit;
    EXPECT_TRUE(atLimit.Load(pattern));
    EXPECT_EQ(atLimit.GetNumEvents(), int(text.size() / line.size()));
    std::ofstream(pattern, std::ios::binary | std::ios::app) << line;
    nInputFeed over;
    EXPECT_FALSE(over.Load(pattern));
    EXPECT_EQ(over.GetNumEvents(), 0);
    unlink(pattern);
}
