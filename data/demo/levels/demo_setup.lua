-- Setup script of the Yard's script space, run while the space's node under
-- "/run/<level>" is the current object. Once the level's objects exist, the
-- crates, balls and barrels become pickable by the developer key "pick".
local levelName = psel():getparent():getname()
lookup('/levels/' .. levelName .. '/script'):runcommandasync(
    "makePickable('" .. levelName .. "', 'crate1', 'crate2', 'ball', 'barrel', " ..
    "'crate_a', 'crate_b', 'ball_a', 'barrel_a', 'spinner')")

-- The mission briefing once the level runs, shown once: its own dialogue
-- over the night backdrop, the title at the top, the text below it. A
-- passed briefing (from a save) is not shown again. The Yard's older copy,
-- "default_level", runs this script too and goes without.
function showYardBriefing()
    lookup('/run/gui'):showbriefing('brief_yard', 'brief_bg', 120, 90, 904, 150, 120, 180, 904, 660)
    lookup('/levels/' .. levelName .. '/script'):stopcommand('showYardBriefing')
end
if levelName == 'yard' then
    lookup('/levels/' .. levelName .. '/script'):runcommandasync('showYardBriefing')
end
