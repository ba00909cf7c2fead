/*
 * Lists the files to generate, each as a path, a description and a function that writes it. Three
 * helpers pair a generator function with the writer for its format, so most entries only name a
 * path, a text and a generator. Nothing is drawn or synthesised while the list is built: the
 * helper stores the generator's address in a lambda, and the image, sound or music is made when a
 * caller runs that lambda with a file name.
 */
#include "assetgen/catalog.h"

#include "assetgen/ddswriter.h"
#include "assetgen/music.h"
#include "assetgen/pngwriter.h"
#include "assetgen/sounds.h"
#include "assetgen/synth.h"
#include "assetgen/textures.h"
#include "assetgen/vorbiswriter.h"
#include "assetgen/wavwriter.h"

namespace {

// make is a plain function pointer, so it takes a function without parameters that returns a whole
// Image. The lambda holds its own copy of the pointer and can be run long after Png has returned.
// It writes to the file name it is given, not to the entry's path, so the caller decides which
// folder the path belongs under.
Asset Png(const std::string& path, const std::string& what, Image (*make)())
{
    return {path, what, [make](const std::string& file) { return PngWriter::Write(file, make()); }};
}

// The samples come as one float vector and are written as a single channel at synth::kRate. The
// channel count is fixed here, so a stereo sound would need a helper of its own.
Asset Wav(const std::string& path, const std::string& what, std::vector<float> (*make)())
{
    return {path, what, [make](const std::string& file) { return WavWriter::Write(file, make(), 1, synth::kRate); }};
}

Asset Ogg(const std::string& path, const std::string& what, music::Piece (*make)())
{
    return {path, what, [make](const std::string& file) {
                // Kept in a variable because it is used twice, for the samples and for the title
                // handed to the writer; calling make again would compose the piece a second time.
                // Unlike Wav this passes two channels, which must agree with what music::Render
                // returns.
                music::Piece piece = make();
                return VorbisWriter::Write(file, music::Render(piece), 2, synth::kRate, 0.4f, piece.title);
            }};
}

}

// Each call builds a new list. A new PNG, WAV or Ogg file needs one line here and a generator of
// the matching type. The descriptions are plain text that nothing here compares with the
// generators, so a changed size or length has to be changed in both places.
std::vector<Asset> Catalog()
{
    // The cursor is the one DDS file and spells out its lambda, as there is no helper for that
    // format. The music lengths fit whole beats at the given tempo: 32 beats at 84 bpm take 32 *
    // 60 / 84 = 22.86, listed as 22.9 s.
    return {
        Png("textures/walls/brick.png", "brick wall, 512x512, seamless", textures::Brick),
        Png("textures/floors/tiles.png", "tiled floor, 512x512, seamless", textures::Tiles),
        Png("textures/props/crate.png", "wooden crate face, 256x256", textures::Crate),
        Png("textures/props/metal.png", "brushed steel for balls, 256x256, seamless", textures::Metal),
        Png("textures/props/barrel.png", "barrel staves and hoops, 256x256, seamless across", textures::Barrel),
        Png("textures/sky/sky.png", "sky gradient with clouds, 256x256, seamless across", textures::Sky),
        Png("textures/system/checker.png", "checker, 256x256, seamless", textures::Checker),
        Png("textures/characters/humanoid.png", "humanoid skin regions, 256x256", textures::Humanoid),
        Png("textures/characters/guard.png", "guard's uniform, humanoid layout, 256x256", textures::Guard),
        Png("textures/characters/scout.png", "scout's clothes, humanoid layout, 256x256", textures::Scout),
        Png("textures/characters/brute.png", "brute's clothes, humanoid layout, 256x256", textures::Brute),
        Png("textures/characters/monk.png", "technomonk's robe, humanoid layout, 256x256", textures::Monk),
        Png("textures/fx/healthbar.png", "health bar, 11 frames of 32x32 along u", textures::HealthBar),
        Png("textures/fx/flash.png", "muzzle flash, 4 frames of 64x64 along u, additive", textures::Flash),
        Png("textures/characters/trader.png", "trader's coat, humanoid layout, 256x256", textures::Trader),
        {"textures/UserInterface/cursor.dds", "mouse cursor, 32x32 BGRA, hot spot (0, 0)",
         [](const std::string& file) { return DdsWriter::Write(file, textures::Cursor()); }},
        Png("textures/UserInterface/hud.png", "heads-up display brushes, 512x256", textures::Hud),
        Png("textures/UserInterface/windows.png", "dialog window brushes, 1024x1024", textures::Windows),
        Png("textures/UserInterface/menu.png", "start menu brushes, 1024x512", textures::Menu),
        Png("textures/UserInterface/talk.png", "dialogue and briefing brushes, 1024x1024", textures::Talk),
        Png("textures/UserInterface/shop.png", "shop and statistics brushes, 1024x1024", textures::Shop),
        Wav("sounds/system/default.wav", "neutral beep, 0.25 s", sounds::Beep),
        Wav("sounds/props/knock.wav", "crate contact thump, 0.45 s", sounds::Knock),
        Wav("sounds/props/clink.wav", "ball contact clink, 0.6 s", sounds::Clink),
        Wav("sounds/ambient/hum.wav", "seamless machine hum loop, 4 s", sounds::Hum),
        Wav("sounds/gui/menu_over.wav", "GUI hover blip", sounds::MenuOver),
        Wav("sounds/gui/menu_click.wav", "GUI click", sounds::MenuClick),
        Wav("sounds/gui/sell_drag.wav", "shop: item picked up", sounds::SellDrag),
        Wav("sounds/gui/sell_done.wav", "shop: sale made", sounds::SellDone),
        Wav("sounds/gui/sell_cancel.wav", "shop: sale cancelled", sounds::SellCancel),
        Wav("sounds/characters/step.wav", "footstep, 0.18 s", sounds::Step),
        Wav("sounds/characters/hurt.wav", "grunt of a hurt character, 0.35 s", sounds::Hurt),
        Wav("sounds/characters/death.wav", "falling cry and thud, 0.9 s", sounds::Death),
        Wav("sounds/guns/pistol.wav", "pistol shot, 0.4 s", sounds::PistolShot),
        Wav("sounds/guns/rifle.wav", "rifle shot, 0.3 s", sounds::RifleShot),
        Wav("sounds/guns/hammer.wav", "hammer blow, 0.6 s", sounds::HammerBlow),
        Wav("sounds/fx/impact.wav", "bullet striking, 0.15 s", sounds::Impact),
        Wav("sounds/fx/explosion.wav", "explosion, 1.6 s", sounds::Explosion),
        Wav("sounds/level/gate_open.wav", "gate sliding open, 1 s", sounds::GateOpen),
        Wav("sounds/level/gate_close.wav", "gate sliding shut, 1 s", sounds::GateClose),
        Wav("sounds/level/plate.wav", "pressure plate click, 0.2 s", sounds::Plate),
        Wav("sounds/level/console.wav", "console chirp, 0.35 s", sounds::Console),
        Wav("sounds/level/pickup.wav", "item picked up, 0.3 s", sounds::Pickup),
        Wav("sounds/powers/cloak_on.wav", "cloaking comes on, 0.8 s", sounds::CloakOn),
        Wav("sounds/powers/cloak_off.wav", "cloaking wears off, 0.6 s", sounds::CloakOff),
        Wav("sounds/powers/heal_on.wav", "regeneration comes on, 0.7 s", sounds::HealOn),
        Wav("sounds/powers/heal_off.wav", "regeneration wears off, 0.5 s", sounds::HealOff),
        Wav("sounds/powers/puppet_on.wav", "puppet taken, 0.7 s", sounds::PuppetOn),
        Wav("sounds/powers/puppet_off.wav", "puppet let go, 0.5 s", sounds::PuppetOff),
        Wav("sounds/powers/shield_on.wav", "shield rises, 0.6 s", sounds::ShieldOn),
        Wav("sounds/powers/shield_off.wav", "shield falls, 0.6 s", sounds::ShieldOff),
        Wav("sounds/powers/teleport.wav", "ammunition pulled in, 0.9 s", sounds::Teleport),
        Wav("sounds/powers/stoptime.wav", "time stops, 1.2 s", sounds::StopTime),
        Ogg("sounds/music/yard.ogg", "music, A minor, 120 bpm, 24 s", music::Yard),
        Ogg("sounds/music/hall.ogg", "music, D dorian, 84 bpm, 22.9 s", music::Hall),
        Ogg("sounds/music/menu.ogg", "music, E aeolian, 72 bpm, 26.7 s", music::Menu),
    };
}
