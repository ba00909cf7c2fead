-- Setup script of the Hall's script space, run while the space's node under
-- "/run/<level>" is the current object, before the level's objects exist.
local levelName = psel():getparent():getname()
lookup('/levels/' .. levelName .. '/script'):runcommandasync(
    "makePickable('" .. levelName .. "', 'crate_1', 'crate_2', 'crate_3')")

-- The goal's act: the hero has crossed the Hall, and the demo ends. The
-- trigger asks again at each query while the hero stands on it, so the end
-- comes once.
local finished = false
function finish()
    if finished then
        return
    end
    finished = true
    puts('Zorvan has reached the goal: the demo is won.\n')
    finishDemo()
end
