-- Setup script of the Yard's script space, run while the space's node under
-- "/run/<level>" is the current object. Once the level's objects exist, the
-- crates, balls and barrels become pickable by the developer key "pick".
local levelName = psel():getparent():getname()
lookup('/levels/' .. levelName .. '/script'):runcommandasync(
    "makePickable('" .. levelName .. "', 'crate1', 'crate2', 'ball', 'barrel', " ..
    "'crate_a', 'crate_b', 'ball_a', 'barrel_a', 'spinner')")

-- Fly mode (the developer key "fly") hands the view to the free camera,
-- which starts where the hero camera stood; leaving it gives the view back
-- to the hero camera.
function toggleFlyCamera()
    local level = lookup('/game'):getactivelevel()
    local active = level:getactivecamera()
    if active:getname() == 'camera' then
        level:activatecamera('herocam')
        return
    end
    local free = level:findgameobject('camera')
    free:settranslation(active:gettranslation())
    free:setrotation(active:getrotation())
    level:activatecamera('camera')
end
