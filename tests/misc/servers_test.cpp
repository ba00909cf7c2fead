/*
 * Makes the video and shadow servers by class name in a fresh kernel and checks their starting
 * state, then switches shadows off through a script command instead of a direct call.
 */
#include "kernel/nkernelserver.h"
#include "kernel/ncmd.h"
#include "misc/nmiscpackage.h"
#include "misc/nshadowserver.h"
#include "misc/nvideoserver.h"
#include <gtest/gtest.h>

TEST(MiscServers, VideoOpensAndShadowsStartOn)
{
    nKernelServer kernel;
    nmiscpackage();
    auto* video = static_cast<nVideoServer*>(kernel.New("nvideoserver", "/sys/servers/video"));
    EXPECT_TRUE(video->Open());
    video->Trigger();
    video->Close();
    EXPECT_FALSE(video->IsOpen());

    auto* shadow = static_cast<nShadowServer*>(kernel.New("nshadowserver", "/sys/servers/shadow"));
    EXPECT_EQ(nShadowServer::Instance(), shadow);
    EXPECT_TRUE(shadow->GetEnableShadows());

    nCmd set(shadow->GetClass()->FindCmdByName("setenableshadows"));
    set.In()->SetB(false);
    // Writing the argument moved the read position, so it goes back to the start before the
    // command is dispatched.
    set.Rewind();
    ASSERT_TRUE(shadow->Dispatch(&set));
    EXPECT_FALSE(shadow->GetEnableShadows());
}
