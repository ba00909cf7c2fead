// The demo level through the game's own main loop: the spinner turns by its
// act, the hum loops where it stands and the music plays.
#include "level_fixture.h"
#include "ZRV_SND_Agent.h"
#include "ZRV_SND_Space.h"
#include "audio/nsound3.h"
#include <string>

TEST_F(LevelTest, TheDemoSpinsHumsAndPlaysMusic)
{
    ZRV_GO_GameObject* spinner = level->findGameObject("spinner");
    ZRV_GO_GameObject* hum = level->findGameObject("hum");
    ASSERT_TRUE(spinner && hum);
    ASSERT_TRUE(spinner->isScript());
    game->run();
    EXPECT_GT(spinner->getRotation().y, 0.1f);
    EXPECT_LT(spinner->getRotation().y, 6.3f);
    auto* sound = static_cast<ZRV_SND_Agent*>(hum->getSoundAgent());
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->isPlaying(0));
    EXPECT_FALSE(sound->isAmbient(0));
    // the run outlasts the first track; a pause or the second track follows
    nSound3* music = level->getSoundSpace()->getMusic();
    ASSERT_NE(music, nullptr);
    const std::string track = music->GetFilename();
    EXPECT_TRUE(track == "sounds:music/yard.ogg" || track == "sounds:music/hall.ogg") << track;
}
