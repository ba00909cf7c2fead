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

-- The chain of a character's right arm: the IK skeleton bends the upper arm
-- and the forearm (joints 11 and 12) so that the hand (joint 13) reaches
-- its target.
local AIM_HAND = 13
local AIM_JOINTS = {11, 12}

-- The arm stays out of the mixer's blend, so the bend of the IK skeleton
-- lasts from frame to frame while the rest of the body walks.
local function keepArmOutOfBlend(mixer)
    mixer:setanimatedjointsonly(true)
    for _, clip in ipairs({'idle', 'walk', 'run'}) do
        local timeline = lookup(mixer:getfullname() .. '/' .. clip)
        if timeline and timeline:isboneenabled(AIM_JOINTS[1]) then
            for _, joint in ipairs(AIM_JOINTS) do
                timeline:setboneenabled(joint, false)
            end
        end
    end
end

-- Points the right arm at a target that circles in front of the character
-- and moves the object named by the "target" variable there.
function aim()
    local agent, object = actualObject()
    local mixer = lookup(object:getfullname() .. '/anim_mixer')
    keepArmOutOfBlend(mixer)
    local phase = agent:getvariablefloat('phase') + lookup('/game'):getframetime()
    agent:setvariablefloat('phase', math.fmod(phase, 100 * math.pi))
    local x = -0.7 + 0.2 * math.cos(phase * 1.3)
    local y = 1.3 + 0.35 * math.sin(phase * 2.1)
    local z = 0.25 + 0.15 * math.cos(phase * 0.9)
    lookup('/sys/servers/ik'):movebone(lookup(mixer:getfullname() .. '/ikskeleton'), AIM_HAND, x, y, z)
    local marker = lookup(object:getparent():getfullname() .. '/' .. agent:getvariablestring('target'))
    if marker then
        local px, py, pz = object:gettranslation()
        marker:settranslation(px + x, py + y, pz + z)
        marker:move()
    end
end

-- The "die" act of a character: it stops aiming.
function die()
    local agent = actualObject()
    local aiming = agent:findcommandindexbyname('aim')
    if aiming >= 0 then
        agent:stopcommand(aiming)
    end
end

-- The act of the hero camera: the developer key "fly" hands the view to
-- the level's free camera "camera", from where it was left, and back.
function watchFlyKey()
    if not lookup('/sys/servers/input'):getbutton('fly') then
        return
    end
    local agent, hero_camera = actualObject()
    local level = lookup('/game'):getactivelevel()
    if level:getactivecamera():getname() == 'camera' then
        level:activatecamera(hero_camera:getname())
    else
        level:activatecamera('camera')
    end
end
