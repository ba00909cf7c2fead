-- Setup script of the Hall's script space: its crates and barrel become
-- pickable once they exist.
lookup('/levels/demo2/script'):runcommandasync(
    "makePickable('demo2', 'crate_1', 'crate_2', 'crate_3', 'barrel_1')")
