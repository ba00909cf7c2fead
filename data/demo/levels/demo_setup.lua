-- Setup script of the Yard's script space, run while the space's node under
-- "/run/<level>" is the current object. Once the level's objects exist, the
-- crates, balls and barrels become pickable by the developer key "pick".
local levelName = psel():getparent():getname()
lookup('/levels/' .. levelName .. '/script'):runcommandasync(
    "makePickable('" .. levelName .. "', 'crate1', 'crate2', 'ball', 'barrel', " ..
    "'crate_a', 'crate_b', 'ball_a', 'barrel_a', 'spinner')")
