-- Setup script of the Hall's script space, run while the space's node under
-- "/run/<level>" is the current object, before the level's objects exist.
local levelName = psel():getparent():getname()
lookup('/levels/' .. levelName .. '/script'):runcommandasync(
    "makePickable('" .. levelName .. "', 'crate_1', 'crate_2', 'crate_3')")

-- The goal's act: the hero has crossed the Hall. The closing briefing tells
-- how many enemies fell here and ends the demo when the player leaves it.
-- The trigger asks again at each query while the hero stands on it, so this
-- runs once; the Yard's briefing has marked briefings as passed, hence the
-- reset before this one.
local finished = false
function finish()
    if finished then
        return
    end
    finished = true
    puts('Zorvan has reached the goal: the demo is won.\n')
    local gui = lookup('/run/gui')
    gui:setbriefingpassed(false)
    gui:showbriefing('brief_hall', 'brief_bg', 120, 90, 904, 150, 120, 180, 904, 660)
end
