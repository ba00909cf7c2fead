-- Setup script of the Yard's script space, run while the space's node under
-- "/run/<level>" is the current object, before the level's objects exist.
local levelName = psel():getparent():getname()
lookup('/levels/' .. levelName .. '/script'):runcommandasync(
    "makePickable('" .. levelName .. "', 'crate1', 'crate2', 'ball', 'barrel', " ..
    "'crate_a', 'crate_b', 'ball_a', 'barrel_a', 'console1')")

-- The act of the console beside the gate: the gate opens for its time.
function useConsole()
    local level = lookup('/game'):getactivelevel()
    local gate = level and level:findgameobject('gate1')
    if gate then
        gate:opengate(-1)
        puts('The console opens the gate.\n')
    end
end

-- The mission briefing once the level runs, shown once (async commands
-- repeat every frame): its own dialogue over the night backdrop, the title
-- at the top, the text below it. Only a new Yard shows it: a save game is a
-- level of its own name, and one saved from the menu has passed it anyway.
function showYardBriefing()
    lookup('/run/gui'):showbriefing('brief_yard', 'brief_bg', 120, 90, 904, 150, 120, 180, 904, 660)
    lookup('/levels/' .. levelName .. '/script'):stopcommand('showYardBriefing')
end
if levelName == 'yard' then
    lookup('/levels/' .. levelName .. '/script'):runcommandasync('showYardBriefing')
end
