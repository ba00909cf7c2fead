-- Setup script of the Hall's script space: its crates and barrel become
-- pickable once they exist.
local levelName = psel():getparent():getname()
lookup('/levels/' .. levelName .. '/script'):runcommandasync(
    "makePickable('" .. levelName .. "', 'crate_1', 'crate_2', 'crate_3', 'barrel_1')")
