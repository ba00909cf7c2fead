-- Framework setup script: the Lua functions the objects' script acts call.
-- While an act runs, its object's script agent is the actual agent of the
-- framework script server.

-- the texts of the windows and menus (the text server is open by now)
lookup('/sys/servers/text'):addtextfile('system:text/texts.xml')
-- the monk's talk and the briefings; their speech is in "dubbing:"
lookup('/sys/servers/text'):adddialogfile('system:text/dialogs.xml')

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

-- GUI: fonts, the skin, the load screen and the heads-up display. Layouts
-- are in pixels of the 1024 x 768 reference screen.

local function px(widget, x0, y0, x1, y1)
    widget:setrect(x0 / 1024, y0 / 768, x1 / 1024, y1 / 768)
    return widget
end

function setFonts()
    local gui = lookup('/sys/servers/gui')
    gui:addfont('ammo', 'DejaVu Sans', 14, true, false)
    gui:addfont('dialog', 'DejaVu Sans', 14, false, false)
    gui:addfont('button', 'DejaVu Sans', 12, true, false)
    gui:addfont('menu', 'DejaVu Sans', 22, true, false)
    gui:addfont('title', 'DejaVu Sans', 36, true, false)
end

local HUD_TEXTURE = 'textures:UserInterface/hud.png'
local WINDOWS_TEXTURE = 'textures:UserInterface/windows.png'
local MENU_TEXTURE = 'textures:UserInterface/menu.png'
local TALK_TEXTURE = 'textures:UserInterface/talk.png'
local SHOP_TEXTURE = 'textures:UserInterface/shop.png'

-- The shop's goods by kind, in the order of the shop atlas's icon row.
local ITEM_ICONS = {'gun', 'ammo', 'medikit', 'power', 'aiming', 'energy'}

-- The brushes of the dialogue, briefing, shop and statistics windows
-- (docs/formats.md, "The demo's talk and shop brushes").
local function addTalkBrushes(skin)
    local function brush(texture, name, x, y, w, h)
        skin:addbrush(name, texture, x, y, w, h, 1, 1, 1, 1)
    end
    brush(TALK_TEXTURE, 'talking_bg', 0, 0, 1024, 320)
    brush(TALK_TEXTURE, 'talking_frame', 0, 320, 1024, 320)
    brush(TALK_TEXTURE, 'image_zorvan', 0, 640, 185, 256)
    brush(TALK_TEXTURE, 'image_monk', 192, 640, 185, 256)
    brush(TALK_TEXTURE, 'brief_bg', 384, 640, 512, 384)
    brush(SHOP_TEXTURE, 'shopping_bg', 0, 0, 680, 480)
    brush(SHOP_TEXTURE, 'shopping_frame', 0, 480, 680, 480)
    brush(SHOP_TEXTURE, 'stats_bg', 680, 0, 340, 480)
    brush(SHOP_TEXTURE, 'stat_level', 680, 480, 32, 20)
    brush(SHOP_TEXTURE, 'stat_upgrade', 716, 480, 32, 20)
    brush(SHOP_TEXTURE, 'stat_upgrade_off', 752, 480, 32, 20)
    brush(SHOP_TEXTURE, 'stat_aiming', 680, 504, 32, 32)
    brush(SHOP_TEXTURE, 'stat_energy', 716, 504, 32, 32)
    for i, kind in ipairs(ITEM_ICONS) do
        brush(SHOP_TEXTURE, 'icon_' .. kind, 680 + 50 * (i - 1), 540, 46, 46)
        brush(SHOP_TEXTURE, 'icon_' .. kind .. '_off', 680 + 50 * (i - 1), 590, 46, 46)
    end
end

-- The brushes of the dialog windows and menus (docs/formats.md, "windows").
local function addWindowBrushes(skin)
    local function brush(texture, name, x, y, w, h)
        skin:addbrush(name, texture, x, y, w, h, 1, 1, 1, 1)
    end
    local function states(texture, name, x, y, w, h, dx, dy)
        for s, suffix in ipairs({'_n', '_h', '_p'}) do
            brush(texture, name .. suffix, x + (s - 1) * dx, y + (s - 1) * dy, w, h)
        end
    end
    brush(WINDOWS_TEXTURE, 'dialog_frame_1', 512, 560, 400, 200)
    brush(WINDOWS_TEXTURE, 'dialog_frame_2', 0, 560, 512, 448)
    brush(WINDOWS_TEXTURE, 'dialog_frame_3', 0, 0, 720, 560)
    brush(WINDOWS_TEXTURE, 'menu_in_bg', 720, 0, 200, 220)
    states(WINDOWS_TEXTURE, 'button2', 720, 224, 162, 28, 0, 32)
    states(WINDOWS_TEXTURE, 'button', 720, 320, 100, 28, 100, 0)
    states(WINDOWS_TEXTURE, 'arrowleft', 720, 352, 24, 24, 28, 0)
    states(WINDOWS_TEXTURE, 'arrowright', 804, 352, 24, 24, 28, 0)
    brush(WINDOWS_TEXTURE, 'textcursor', 890, 352, 2, 20)
    brush(WINDOWS_TEXTURE, 'list_selection', 720, 380, 256, 20)
    states(WINDOWS_TEXTURE, 'textentry', 720, 404, 300, 28, 0, 32)
    brush(MENU_TEXTURE, 'menu_logo', 0, 0, 640, 255)
    brush(MENU_TEXTURE, 'menu_top', 640, 0, 105, 56)
    brush(MENU_TEXTURE, 'menu_bottom', 750, 0, 65, 82)
    brush(MENU_TEXTURE, 'logo_company', 640, 100, 256, 64)
    brush(MENU_TEXTURE, 'menu_btn_n', 0, 256, 440, 81)
    brush(MENU_TEXTURE, 'menu_btn_h', 0, 340, 440, 81)
end
local GUNS = {'uzi', 'sg', 'mgl', 'mng', 'rpg', 'ft', 'hammer', 'f2b'}

-- The brushes of the heads-up display's atlas (docs/formats.md).
local function createSkin()
    local skin = new('nguiskin', '/sys/share/skins/default')
    local function brush(name, x, y, w, h, alpha)
        skin:addbrush(name, HUD_TEXTURE, x, y, w, h, 1, 1, 1, alpha or 1)
    end
    brush('zorvan', 0, 0, 32, 96)
    brush('capsules_holders', 32, 0, 24, 96)
    brush('capsules', 56, 0, 24, 96)
    brush('cross', 80, 0, 32, 32)
    brush('power_field_on', 420, 32, 36, 36)
    brush('power_field_off', 456, 32, 36, 36)
    brush('gun_field_on', 0, 160, 72, 40)
    brush('gun_field_off', 72, 160, 72, 40)
    brush('power_progress', 144, 160, 32, 6)
    brush('progress', 0, 208, 400, 24)
    brush('gadget_trash', 400, 200, 36, 28)
    brush('gadget_common', 436, 200, 36, 28)
    brush('gadget_rare', 472, 200, 36, 28)
    -- faint until the hero acquires the power; the GUI root brightens them
    for n = 1, 9 do
        brush('power_' .. n, 128 + 32 * (n - 1), 0, 32, 32, 0.3)
    end
    for i, gun in ipairs(GUNS) do
        brush('item_' .. gun, 64 * (i - 1), 96, 64, 32)
        brush('item_' .. gun .. '_off', 64 * (i - 1), 128, 64, 32)
    end
    addWindowBrushes(skin)
    addTalkBrushes(skin)
    skin:settextcolor(1, 1, 1, 1)
    skin:settitletextcolor(1, 1, 1, 1)
    skin:setwindowfont('dialog')
    lookup('/sys/servers/gui'):setskin(skin)
end

function createLoadProgress()
    setFonts()
    createSkin()
    local cwd = psel()
    sel('/gui')
    local load = new('nguiwindow', 'load')
    load:setrect(0, 0, 1, 1)
    sel(load)
    px(new('nguibar', 'progress'), 312, 700, 712, 724):setdefaultbrush('progress')
    local title = px(new('nguitextlabel', 'title'), 312, 660, 712, 692)
    title:settext('Loading')
    title:setfont('dialog')
    title:setalignment('center')
    sel(cwd)
end

-- The start menu's company logo, under the menu's layout (the current
-- object), in the bottom left corner, and the game's name.
function createMenuLogos()
    -- the menu fixes the logo's size to the rectangle given here
    local logo = px(new('nguilabel', 'logo_company_1'), 20, 684, 276, 748)
    logo:setdefaultbrush('logo_company')
    local layout = psel()
    layout:attachform(logo, 'left', 20 / 1024)
    layout:attachform(logo, 'bottom', 20 / 768)
    -- the game's name beside the ring of the big logo
    local name = px(new('nguitextlabel', 'game_name'), 416, 105, 600, 150)
    name:settext('ZORVAN')
    name:setfont('title')
    name:setcolor(0.85, 0.75, 0.3, 1)
    name:setalignment('left')
    layout:attachform(name, 'left', 416 / 1024)
    layout:attachform(name, 'top', 105 / 768)
    name:show()
end

-- The menus take the mouse; Escape fires "back", which leaves the in-game
-- menu and closes the window in front of either menu. "menu" stays out, or
-- Escape would reopen the menu at once.
function setStartMenuInput()
    local input = lookup('/sys/servers/input')
    input:beginmap()
    input:map('keyb0:escape.pressed', 'back')
    input:endmap()
end

function setMenuInGameInput()
    local input = lookup('/sys/servers/input')
    input:beginmap()
    input:map('keyb0:escape.pressed', 'back')
    input:endmap()
end

-- The dialogue and the briefing move on with Space or the left button and
-- end with Escape once the talk is over; the shop and the statistics close
-- with Escape (the statistics also with their own key, I). "menu" and "stats"
-- stay out of these mappings.
function setDialogInput()
    local input = lookup('/sys/servers/input')
    input:beginmap()
    input:map('keyb0:space.pressed', 'next')
    input:map('relmouse0:btn0.pressed', 'next')
    input:map('keyb0:escape.pressed', 'quit')
    input:endmap()
end

function setShoppingInput()
    local input = lookup('/sys/servers/input')
    input:beginmap()
    input:map('keyb0:escape.pressed', 'quit')
    input:endmap()
end

function setStatsInput()
    local input = lookup('/sys/servers/input')
    input:beginmap()
    input:map('keyb0:escape.pressed', 'quit')
    input:map('keyb0:i.pressed', 'quit_stats')
    input:endmap()
end

-- Quit, from the menus' confirmed "quit".
function finishDemo()
    lookup('/game'):quit()
end

local function textLabel(name, x0, y0, x1, y1)
    local label = px(new('nguitextlabel', name), x0, y0, x1, y1)
    label:setfont('ammo')
    label:setcolor(1, 1, 1, 1)
    label:setclipping(false)
    return label
end

-- Builds the display's children under the display window, the current object.
function createHUD()
    px(new('nguilabel', 'zorvan'), 20, 650, 52, 746):setdefaultbrush('zorvan')
    px(new('nguilabel', 'capsules_holders'), 60, 650, 84, 746):setdefaultbrush('capsules_holders')
    px(new('nguilabel', 'capsules'), 60, 650, 84, 746):setdefaultbrush('capsules')
    for h, hand in ipairs({'lu', 'ru', 'lb', 'rb'}) do
        local x = 700 + 78 * (h - 1)
        local field = px(new('nguilabel', 'gun_field_' .. hand), x, 706, x + 72, 746)
        field:setdefaultbrush('gun_field_on')
        field:setdisabledbrush('gun_field_off')
        local icon = px(new('nguilabel', 'gun_' .. hand), x + 4, 710, x + 68, 742)
        icon:hide()
        textLabel('gun_' .. hand .. '_text', x + 40, 686, x + 72, 704):hide()
    end
    for i, gun in ipairs(GUNS) do
        local x = 540 + 60 * (i - 1)
        px(new('nguilabel', 'ammo_icon_' .. gun), x, 12, x + 32, 28):setdefaultbrush('item_' .. gun)
        textLabel('ammo_' .. gun .. '_text', x + 34, 10, x + 60, 30)
    end
    for n = 1, 9 do
        local x = 20 + 40 * (n - 1)
        local field = px(new('nguilabel', 'power_field_' .. n), x, 16, x + 36, 52)
        field:setdefaultbrush('power_field_on')
        field:setdisabledbrush('power_field_off')
        px(new('nguilabel', 'power_icon_' .. n), x + 2, 18, x + 34, 50):setdefaultbrush('power_' .. n)
        local bar = px(new('nguibar', 'power_progress_' .. n), x + 2, 54, x + 34, 60)
        bar:setdefaultbrush('power_progress')
        bar:hide()
    end
    px(new('nguilabel', 'cross'), 496, 368, 528, 400):setdefaultbrush('cross')
    for i = 1, 3 do
        local x = 20 + 40 * (i - 1)
        px(new('nguilabel', 'item_' .. i), x, 70, x + 32, 102):hide()
    end
end

-- The statistics panel, under the statistics widget (the current object),
-- which stands at (0, 0)-(370, 480): a row per upgrade kind (the nine
-- powers, the attack bonus, the energy) with its icon and three level
-- indicators, the markers of a shop preview, the description below, and
-- one info box per row, in kind order, in absolute screen fractions.
local STAT_TEXTS = {'stat_speed', 'stat_telekinesis', 'stat_cloaking', 'stat_shield', 'stat_teleport',
                    'stat_attack', 'stat_stoptime', 'stat_puppet', 'stat_regeneration', 'stat_aiming', 'stat_energy'}

function createStatistics()
    local stats = psel()
    px(new('nguilabel', 'bg'), 0, 0, 370, 480):setdefaultbrush('stats_bg')
    for k = 1, 11 do
        local y = 14 + 28 * (k - 1)
        local icon = k <= 9 and 'power_' .. k or (k == 10 and 'stat_aiming' or 'stat_energy')
        px(new('nguilabel', 'icon_' .. k), 24, y, 48, y + 24):setdefaultbrush(icon)
        for l = 1, 3 do
            local x = 150 + 48 * (l - 1)
            local level = px(new('nguilabel', 'level_' .. k .. '_' .. l), x, y + 4, x + 40, y + 20)
            level:setdefaultbrush('stat_level')
            level:hide()
        end
        stats:addinfobox(14 / 1024, y / 768, 356 / 1024, (y + 26) / 768, STAT_TEXTS[k])
    end
    for l = 1, 3 do
        local marker = new('nguilabel', 'upgrade_' .. l)
        marker:setdefaultbrush('stat_upgrade')
        marker:setdisabledbrush('stat_upgrade_off')
        marker:hide()
    end
    px(new('nguitextview', 'desc'), 20, 330, 356, 476)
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
