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
