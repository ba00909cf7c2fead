-- Setup script of the Yard's script space: once its objects exist, the
-- crates, balls and barrels become pickable by the developer key "pick".
lookup('/levels/default_level/script'):runcommandasync(
    "makePickable('default_level', 'crate1', 'crate2', 'ball', 'barrel', " ..
    "'crate_a', 'crate_b', 'ball_a', 'barrel_a', 'spinner')")
