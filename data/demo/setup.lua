-- Start-up script: assigns, the engine's and the game's servers, and the
-- Lua functions the game calls by name.
local fs = lookup('/sys/servers/file2')
fs:setassign('system', 'home:system/')
fs:setassign('levels', 'home:levels/')
fs:setassign('prototypes', 'home:prototypes/')
fs:setassign('models', 'home:models/')
fs:setassign('meshes', 'home:meshes/')
fs:setassign('animations', 'home:animations/')
fs:setassign('textures', 'home:textures/')
fs:setassign('sounds', 'home:sounds/')
fs:setassign('shaders', 'home:shaders/')
fs:setassign('dubbing', 'home:dubbing/')
fs:setassign('root', 'home:')
fs:setassign('savegames', 'user:savegames/')

-- a first run starts from the template settings
if not fs:fileexists('user:settings.n2') then
    fs:copyfile('system:settings/default.n2', 'user:settings.n2')
end

-- engine servers
new('nvariableserver', '/sys/servers/variable')
new('ngfxserver2', '/sys/servers/gfx')
new('nsceneserver', '/sys/servers/scene')
new('nvideoserver', '/sys/servers/video')
new('naudioserver3', '/sys/servers/audio')
new('nguiserver', '/sys/servers/gui')
new('nparticleserver', '/sys/servers/particle')
new('nshadowserver', '/sys/servers/shadow')
new('nopendeserver', '/sys/servers/ode')
new('nanimationserver', '/sys/servers/anim')
new('nikserver', '/sys/servers/ik')

-- the game's servers
new('zrvvisserver', '/sys/servers/vis')
new('zrvphyserver', '/sys/servers/phy')
new('zrvpckserver', '/sys/servers/pick')
new('zrvaiserver', '/sys/servers/ai')
local rpg = new('zrvrpgserver', '/sys/servers/rpg')
rpg:setactorsfile('system:tables/actors.xml')
rpg:setgunsfile('system:tables/guns.xml')
rpg:setpowerupsfile('system:tables/powerups.xml')
rpg:setupgradesfile('system:tables/upgrades.xml')
rpg:setexplosionsfile('system:tables/explosions.xml')
rpg:setprojectilesfile('system:tables/projectiles.xml')
rpg:setzorvanfile('system:tables/zorvan.xml')
rpg:setpowersfile('system:tables/powers.xml')
new('zrvtxtserver', '/sys/servers/text')
new('zrvscrserver', '/sys/servers/zrvscript')
lookup('/sys/servers/zrvscript'):setsetupscript('system:scripts/framework.lua')

-- user input while the developer key "dev" is toggled
function setDeveloperInput()
    local input = lookup('/sys/servers/input')
    input:beginmap()
    input:map('keyb0:f3.pressed', 'dev')
    input:endmap()
end

-- Makes the named game objects of an open level pickable by the developer
-- key "pick"; objects already pickable and names the level lacks are left
-- alone, so a level's setup script may run it every frame.
function makePickable(levelName, ...)
    local level = lookup('/levels/' .. levelName)
    local pick = level and level:getpickspace()
    if not pick then
        return
    end
    for _, name in ipairs({...}) do
        local obj = level:findgameobject(name)
        if obj and not exists('/run/' .. levelName .. '/pick/agents/' .. name) then
            pick:addgameobject(obj)
        end
    end
end
