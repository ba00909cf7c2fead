-- Framework setup script: the Lua functions the objects' script acts call.
-- While an act runs, its object's script agent is the actual agent of the
-- framework script server.

-- The script agent and the game object of the act that runs.
function actualObject()
    local agent = lookup('/sys/servers/zrvscript'):getactualagent()
    return agent, agent:getgameobject()
end

-- Turns the object about its y axis by its "speed" variable, in radians
-- per second.
function spin()
    local agent, object = actualObject()
    local x, y, z = object:getrotation()
    local step = agent:getvariablefloat('speed') * lookup('/game'):getframetime()
    object:setrotation(x, math.fmod(y + step, 2 * math.pi), z)
    object:move()
end
