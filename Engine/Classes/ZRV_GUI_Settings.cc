/*
 * Lets the player change display, sound and key bindings on three tabs. OnShow builds the widgets
 * and fills them from the game's settings object, and the event handlers write each change back
 * into that object at once. Volumes are also applied at once, while display and shadows wait for
 * ok(), which saves the file too. cancel() reloads the settings instead. Tab layout and the
 * refilling of the bindings are only noted in events and carried out in OnFrame. The settings
 * object may be absent, so its users test for null.
 */
#include "ZRV_GUI_Settings.h"
#include "ZRV_GUI_SetControlBox.h"
#include "ZRV_GUI_Tools.h"
#include "ZRV_Game.h"
#include "ZRV_Settings.h"
#include "gameClassPackage.h"
#include "gui/nguibutton.h"
#include "gui/nguiformlayout.h"
#include "gui/nguihorislidergroup.h"
#include "gui/nguiserver.h"
#include "gui/nguitabbedlayout.h"
#include "gui/nguitextbutton.h"
#include "gui/nguitextview.h"
#include "kernel/nenv.h"
#include "kernel/nkernelserver.h"
#include <algorithm>

namespace {

// What sets one graphics row apart: the ending of its widget names, the text id of its caption and
// that of the value shown until updateGraphicsTab() replaces it.
struct RowRecipe
{
    const char* suffix;
    const char* nameId;
    const char* valueId;
};

// The position in this table is the index into m_rows, which other methods address as RESOLUTION,
// DEPTH and SHADOWS. A reordering here must match those constants.
const RowRecipe Rows[] = {
    {"res", "resolution", "reval"},
    {"depth", "depth", "depthval"},
    {"shadows", "shadows", "shadowsval"},
};

struct SliderRecipe
{
    const char* name;
    const char* textId;
};

// In the order of the volume categories: effect, music, speech.
const SliderRecipe Sliders[] = {
    {"slider_effects", "effects"},
    {"slider_music", "music"},
    {"slider_speech", "speech"},
};

// Indexed by tab number, so the order has to be that of GRAPHICS, AUDIO and CONTROLS.
const char* TabTextIds[] = {"graphics", "audio", "controls"};

const vector4 White(1.0f, 1.0f, 1.0f, 1.0f);
const vector4 PaleGreen(0.8f, 1.0f, 0.8f, 1.0f);

// Asked anew at each use instead of being kept in a member. The result can be null.
ZRV_Settings* settings()
{
    return ZRV_Game::getInstance()->getSettings();
}

// Device, key and event of a binding "device:key.event"; the event is empty
// for an axis binding.
void splitBinding(const nString& binding, std::string& key, std::string& event)
{
    std::string text = binding.Get();
    size_t colon = text.find(':');
    std::string rest = colon == std::string::npos ? text : text.substr(colon + 1);
    // "keyb0:space.pressed" gives the key "space" and the event "pressed". Without a dot, find
    // returns npos and the substr below takes the whole rest as the key.
    size_t dot = rest.find('.');
    key = rest.substr(0, dot);
    event = dot == std::string::npos ? std::string() : rest.substr(dot + 1);
}

}  // namespace

ZRV_GUI_Settings::ZRV_GUI_Settings()
{
    nGuiWindow::SetRect(nRectangle(0.1f, 0.05f, 0.9f, 0.9f));
}

// ------------------------------------------------------------------ building

void ZRV_GUI_Settings::OnShow()
{
    n_assert(!m_ref_tabbed_layout.isvalid());
    SetDefaultBrush("dialog_frame_3");
    setTitle(windowText("settings"));
    ZRV_GUI_ClientWindow::OnShow();

    // The order matters: the tabs hang on the OK button, the pages belong to the tabs, and the
    // graphics texts need the list of modes to find the current one. Each fill or update step
    // follows the building of the widgets it writes to.
    buildButtons();
    buildTabs();
    buildGraphicsPage();
    collectDisplayModes();
    updateGraphicsTab();
    buildAudioPage();
    updateAudioTab();
    buildControlsPage();
    fillControls();

    getLayout()->Show();
    nGuiServer::Instance()->RegisterEventListener(this);
    updateLayout(GetRect());
}

void ZRV_GUI_Settings::buildButtons()
{
    nGuiFormLayout* form = getLayout();
    // The buttons line up from the right edge as OK, cancel and reset, each attached to the one
    // before it.
    m_ref_ok = newTextButton(form, "ok", "ok", "button");
    form->AttachForm(m_ref_ok.get(), nGuiFormLayout::Right, 0.02f);
    form->AttachForm(m_ref_ok.get(), nGuiFormLayout::Bottom, 0.015f);
    m_ref_cancel = newTextButton(form, "cancel", "cancel", "button");
    form->AttachWidget(m_ref_cancel.get(), nGuiFormLayout::Right, m_ref_ok.get(), 0.005f);
    form->AttachForm(m_ref_cancel.get(), nGuiFormLayout::Bottom, 0.015f);
    m_ref_reset = newTextButton(form, "reset", "reset", "button");
    form->AttachWidget(m_ref_reset.get(), nGuiFormLayout::Right, m_ref_cancel.get(), 0.005f);
    form->AttachForm(m_ref_reset.get(), nGuiFormLayout::Bottom, 0.015f);
}

void ZRV_GUI_Settings::buildTabs()
{
    nGuiFormLayout* form = getLayout();
    {
        nCwdGuard guard(form);
        m_ref_tabbed_layout =
            static_cast<nGuiTabbedLayout*>(nKernelServer::Instance()->NewNoFail("nguitabbedlayout", "tabbed_layout"));
    }
    nGuiTabbedLayout* tabs = m_ref_tabbed_layout.get();
    tabs->SetNumTabs(TABS);
    tabs->SetActiveTab(GRAPHICS);
    // The pages have no widgets yet, so the first tab is only marked here, and OnFrame lays it out
    // once everything is built.
    m_i_tab_to_lay_out = GRAPHICS;
    form->AttachForm(tabs, nGuiFormLayout::Top, 0.005f);
    form->AttachForm(tabs, nGuiFormLayout::Left, 0.005f);
    form->AttachForm(tabs, nGuiFormLayout::Right, 0.005f);
    form->AttachWidget(tabs, nGuiFormLayout::Bottom, m_ref_ok.get(), 0.005f);
    for (int i = 0; i < TABS; i++)
        tabs->SetTabText(i, windowText(TabTextIds[i]).Get());
    tabs->SetTabFont("button");
}

// Creates the label as a child of the given parent, which the guard makes the current directory
// for the creation. Equal minimum and maximum sizes keep the label from stretching, so the columns
// of the graphics rows stay aligned.
nGuiTextLabel* ZRV_GUI_Settings::newLabel(nRoot* parent, const char* name, const char* textId, float width, float height)
{
    nCwdGuard guard(parent);
    auto* label = static_cast<nGuiTextLabel*>(nKernelServer::Instance()->NewNoFail("nguitextlabel", name));
    label->SetFont("dialog");
    label->SetText(windowText(textId).Get());
    label->SetVCenter(true);
    label->SetMinSize(vector2(width, height));
    label->SetMaxSize(vector2(width, height));
    return label;
}

nGuiButton* ZRV_GUI_Settings::newArrow(nRoot* parent, const char* name, const char* brushes)
{
    nCwdGuard guard(parent);
    auto* arrow = static_cast<nGuiButton*>(nKernelServer::Instance()->NewNoFail("nguibutton", name));
    // The stem names three brushes: "arrowleft" leads to "arrowleft_n", "arrowleft_h" and
    // "arrowleft_p". The normal one also fixes the button's size.
    nString normal = nString(brushes) + "_n";
    arrow->SetDefaultBrush(normal.Get());
    arrow->SetHighlightBrush((nString(brushes) + "_h").Get());
    arrow->SetPressedBrush((nString(brushes) + "_p").Get());
    vector2 size = nGuiServer::Instance()->GetBrushSize(normal.Get());
    arrow->SetMinSize(size);
    arrow->SetMaxSize(size);
    return arrow;
}

void ZRV_GUI_Settings::buildGraphicsPage()
{
    nGuiFormLayout* page = m_ref_tabbed_layout->GetPage(GRAPHICS);
    // The labels take the height of an arrow, so all four widgets of a row are equally high and
    // the next row can hang on any one of them.
    const float h = nGuiServer::Instance()->GetBrushSize("arrowright_n").y;
    for (int i = 0; i < ROWS; i++) {
        GraphicsRow& row = m_rows[i];
        // The widgets are only created here. Their places come from layOutTab().
        row.name = newLabel(page, nString::Printf("label_%s", Rows[i].suffix).Get(), Rows[i].nameId, 0.2f, h);
        row.name->SetAlignment(nGuiTextLabel::Left);
        row.name->SetColor(PaleGreen);
        row.prev = newArrow(page, nString::Printf("prev_%s", Rows[i].suffix).Get(), "arrowleft");
        row.value = newLabel(page, nString::Printf("label_%s_val", Rows[i].suffix).Get(), Rows[i].valueId, 0.15f, h);
        row.value->SetAlignment(nGuiTextLabel::Center);
        row.value->SetColor(White);
        row.next = newArrow(page, nString::Printf("next_%s", Rows[i].suffix).Get(), "arrowright");
    }
}

void ZRV_GUI_Settings::buildAudioPage()
{
    nGuiFormLayout* page = m_ref_tabbed_layout->GetPage(AUDIO);
    // as high as a graphics row
    const float h = nGuiServer::Instance()->GetBrushSize("arrowright_n").y;
    nCwdGuard guard(page);
    for (int i = 0; i < SLIDERS; i++) {
        auto* slider = static_cast<nGuiHoriSliderGroup*>(nKernelServer::Instance()->NewNoFail("nguihorislidergroup", Sliders[i].name));
        slider->SetLabelText(windowText(Sliders[i].textId).Get());
        slider->SetValueFormat("%d");
        // The slider counts in percent while the settings keep volumes as fractions, so reading
        // and writing convert by 100. The value set here only stands until updateAudioTab() runs.
        slider->SetMinValue(0);
        slider->SetMaxValue(100);
        slider->SetValue(100.0f);
        slider->SetKnobSize(10);
        slider->SetLabelWidth(0.2f);
        slider->SetValueWidth(0.05f);
        slider->SetFont("dialog");
        slider->SetLabelAlignment(nGuiTextLabel::Left);
        slider->SetLabelColor(PaleGreen);
        slider->SetValueAlignment(nGuiTextLabel::Right);
        slider->SetValueColor(White);
        slider->SetMinSize(vector2(0.0f, h));
        slider->SetMaxSize(vector2(1.0f, h));
        m_ref_sliders[i] = slider;
    }
}

nGuiTextView* ZRV_GUI_Settings::newList(nRoot* parent, const char* name, const vector4& color)
{
    nCwdGuard guard(parent);
    auto* list = static_cast<nGuiTextView*>(nKernelServer::Instance()->NewNoFail("nguitextview", name));
    list->SetFont("dialog");
    list->SetTextColor(color);
    return list;
}

void ZRV_GUI_Settings::buildControlsPage()
{
    nGuiFormLayout* page = m_ref_tabbed_layout->GetPage(CONTROLS);
    // Two lists side by side act as one table, with the action names on the left and their keys on
    // the right. Only the right one can be selected, so a double click there picks the action to
    // rebind.
    m_ref_names = newList(page, "names", PaleGreen);
    m_ref_states = newList(page, "states", White);
    m_ref_states->SetSelectionBrush("list_selection");
    m_ref_states->SetSelectionEnabled(true);
}

void ZRV_GUI_Settings::OnHide()
{
    // No event may reach the window once its widgets start to go.
    nGuiServer::Instance()->UnregisterEventListener(this);
    ZRV_GUI_ClientWindow::OnHide();
}

// ------------------------------------------------------------------- layout

void ZRV_GUI_Settings::layOutTab(int tab)
{
    nGuiFormLayout* page = m_ref_tabbed_layout->GetPage(tab);
    // A tab is laid out again each time its button is used, so the old attachments must go before
    // the same ones are added.
    page->ClearAttachments();
    if (tab == GRAPHICS) {
        for (int i = 0; i < ROWS; i++) {
            const GraphicsRow& row = m_rows[i];
            nGuiWidget* widgets[] = {row.name.get(), row.prev.get(), row.value.get(), row.next.get()};
            // The name sits at the left edge, and the arrow, the value and the second arrow
            // follow, each attached to its left neighbour.
            page->AttachForm(widgets[0], nGuiFormLayout::Left, 0.0f);
            for (int w = 1; w < 4; w++)
                page->AttachWidget(widgets[w], nGuiFormLayout::Left, widgets[w - 1], 0.0f);
            for (nGuiWidget* widget : widgets) {
                // The first row hangs on the page's top edge, and each later one on the name label
                // of the row above.
                if (i == 0)
                    page->AttachForm(widget, nGuiFormLayout::Top, 0.01f);
                else
                    page->AttachWidget(widget, nGuiFormLayout::Top, m_rows[i - 1].name.get(), 0.01f);
            }
        }
    } else if (tab == AUDIO) {
        for (int i = 0; i < SLIDERS; i++) {
            nGuiHoriSliderGroup* slider = m_ref_sliders[i].get();
            if (i == 0)
                page->AttachForm(slider, nGuiFormLayout::Top, 0.01f);
            else
                page->AttachWidget(slider, nGuiFormLayout::Top, m_ref_sliders[i - 1].get(), 0.02f);
            page->AttachForm(slider, nGuiFormLayout::Left, 0.0f);
            page->AttachForm(slider, nGuiFormLayout::Right, 0.0f);
        }
    } else {
        // The offsets scale with the window's width. At the width of 0.8 set in the constructor,
        // the names end 0.3 * 0.8 - 0.005 = 0.235 before the right edge, and the keys begin 0.7 *
        // 0.8 - 0.005 = 0.555 from the left edge.
        const float w = GetRect().width();
        page->AttachForm(m_ref_names.get(), nGuiFormLayout::Top, 0.005f);
        page->AttachForm(m_ref_names.get(), nGuiFormLayout::Left, 0.0f);
        page->AttachForm(m_ref_names.get(), nGuiFormLayout::Right, 0.3f * w - 0.005f);
        page->AttachForm(m_ref_names.get(), nGuiFormLayout::Bottom, 0.0f);
        page->AttachForm(m_ref_states.get(), nGuiFormLayout::Top, 0.005f);
        page->AttachForm(m_ref_states.get(), nGuiFormLayout::Right, 0.0f);
        page->AttachForm(m_ref_states.get(), nGuiFormLayout::Left, 0.7f * w - 0.005f);
        page->AttachForm(m_ref_states.get(), nGuiFormLayout::Bottom, 0.0f);
    }
}

void ZRV_GUI_Settings::OnFrame()
{
    // Building and tab clicks leave a tab number here, and -1 means that nothing is waiting.
    if (m_i_tab_to_lay_out >= 0 && m_i_tab_to_lay_out < TABS) {
        layOutTab(m_i_tab_to_lay_out);
        // The rect stays the same, but setting it again after the attachments have changed makes
        // the window arrange its widgets by them.
        SetRect(GetRect());
        m_i_tab_to_lay_out = -1;
    }
    // the two lists scroll together
    if (m_ref_names.isvalid() && m_ref_states.isvalid() &&
        m_ref_names->GetFirstVisibleLine() != m_ref_states->GetFirstVisibleLine())
        m_ref_names->SetFirstVisibleLine(m_ref_states->GetFirstVisibleLine());
    // The refill waits until the control box is gone, because only then is the new binding sure to
    // be in the settings. Until that frame the list keeps showing the old key.
    if (m_b_refill_controls && !m_ref_control_box.isvalid()) {
        fillControls();
        m_b_refill_controls = false;
    }
    // Going back counts as cancel, so the changes are dropped.
    if (isBackRequested())
        cancel();
    ZRV_GUI_ClientWindow::OnFrame();
}

// -------------------------------------------------------------- tab content

void ZRV_GUI_Settings::collectDisplayModes()
{
    // Gathers the display's sizes in the order in which they are listed. m_arr_modes is never
    // empty afterwards, which setModeText() and onArrow() rely on when they index it or divide by
    // its size.
    m_arr_modes.clear();
    nRoot* modes = nKernelServer::Instance()->Lookup("/sys/share/display/adapter0/modes");
    // If the lookup finds no modes directory, the loop doesn't run and the fallback below fills
    // the list.
    for (nRoot* mode = modes ? modes->GetHead() : nullptr; mode; mode = mode->GetSucc()) {
        nEnv* ptr_env = static_cast<nEnv*>(mode->Find("width"));
        n_assert(ptr_env);
        int width = ptr_env->GetI();
        ptr_env = static_cast<nEnv*>(mode->Find("height"));
        n_assert(ptr_env);
        std::pair<int, int> size(width, ptr_env->GetI());
        // Entries that share width and height but differ in something else count once, otherwise
        // an arrow click could seem to do nothing.
        if (std::find(m_arr_modes.begin(), m_arr_modes.end(), size) == m_arr_modes.end())
            m_arr_modes.push_back(size);
    }
    // also when the display lists no mode, so that the arrows have modes to step through
    if (m_arr_modes.empty())
        m_arr_modes = {{640, 480}, {800, 600}, {1024, 768}, {1280, 1024}};
}

void ZRV_GUI_Settings::setModeText()
{
    // m_i_mode must be a valid index. updateGraphicsTab() and onArrow(), the callers, set it
    // within the list first.
    const std::pair<int, int>& mode = m_arr_modes[size_t(m_i_mode)];
    m_rows[RESOLUTION].value->SetText(nString::Printf("%d x %d", mode.first, mode.second).Get());
}

void ZRV_GUI_Settings::updateGraphicsTab()
{
    ZRV_Settings* s = settings();
    if (!s)
        return;
    int width = 0, height = 0;
    s->getDisplaySize(width, height);
    // A stored size that isn't in the list is shown as the first mode. The setting itself isn't
    // touched here and changes only when an arrow is used.
    auto it = std::find(m_arr_modes.begin(), m_arr_modes.end(), std::make_pair(width, height));
    m_i_mode = it == m_arr_modes.end() ? 0 : int(it - m_arr_modes.begin());
    setModeText();
    m_rows[DEPTH].value->SetText(windowText(s->getDisplayDepth() ? "highdepth" : "lowdepth").Get());
    m_rows[SHADOWS].value->SetText(windowText(s->getShadows() ? "shadowson" : "shadowsoff").Get());
}

void ZRV_GUI_Settings::updateAudioTab()
{
    ZRV_Settings* s = settings();
    if (!s)
        return;
    // A stored volume of 0.35 puts the slider at 35.
    for (int i = 0; i < SLIDERS; i++)
        m_ref_sliders[i]->SetValue(s->getVolume(i) * 100.0f);
}

// Only actions with a locale text are shown, and so can be rebound.
void ZRV_GUI_Settings::fillControls()
{
    // Line i of both lists and entry i of m_arr_controls describe the same action, so all three
    // are cleared and extended together. Since actions can be skipped, i is not the control's
    // index in the settings.
    m_arr_controls.clear();
    m_ref_names->Clear();
    m_ref_states->Clear();
    if (ZRV_Settings* s = settings()) {
        for (int i = 0; i < s->getControlsNumber(); i++) {
            ZRV_DT_String action, binding;
            s->getControl(i, action, binding);
            if (!windowHasText(action.Get()))
                continue;
            std::string key, event;
            splitBinding(binding, key, event);
            m_ref_names->AppendLine(windowText(action.Get()).Get());
            // A key without a locale text appears under its raw name from the binding.
            m_ref_states->AppendLine(windowHasText(key.c_str()) ? windowText(key.c_str()).Get() : key.c_str());
            // The event part isn't shown, but the control box needs it to put the new binding
            // together.
            m_arr_controls.emplace_back(action, ZRV_DT_String(event.c_str()));
        }
    }
    m_ref_names->UpdateScrollBar();
    m_ref_states->UpdateScrollBar();
}

// ------------------------------------------------------------------- events

void ZRV_GUI_Settings::OnEvent(const nGuiEvent& event)
{
    switch (event.GetType()) {
    case nGuiEvent::Action:
        // The click only marks the tab, and the next frame lays it out.
        for (int i = 0; i < TABS; i++)
            if (m_ref_tabbed_layout.isvalid() && isFrom(event, m_ref_tabbed_layout->GetTabButton(i)))
                m_i_tab_to_lay_out = i;
        break;
    case nGuiEvent::SelectionDblClicked:
        if (isFrom(event, m_ref_states.get_unsafe()))
            openControlBox();
        break;
    case nGuiEvent::SliderChanged:
        for (int i = 0; i < SLIDERS; i++) {
            // The slider's index is also the volume category. A value of 35 is stored as 0.35 and
            // applied at once, so the player hears the change while dragging.
            if (isFrom(event, m_ref_sliders[i].get_unsafe()) && settings()) {
                settings()->setVolume(i, m_ref_sliders[i]->GetValue() * 0.01f);
                settings()->applyVolumes();
            }
        }
        break;
    case nGuiEvent::ButtonUp: onButton(event); break;
    default: break;
    }
}

void ZRV_GUI_Settings::openControlBox()
{
    // A further double click must not open a second box while the first is still there.
    if (m_ref_control_box.isvalid())
        return;
    if (!settings()) {
        n_printf("No settings object.\n");
        return;
    }
    // an empty list has no action to rebind
    const int line = m_ref_states->GetSelectionIndex();
    if (line < 0 || line >= int(m_arr_controls.size()))
        return;
    auto* box = static_cast<ZRV_GUI_SetControlBox*>(nGuiServer::Instance()->NewWindow("zrvguisetcontrolbox", true));
    n_assert(box);
    m_ref_control_box = box;
    // The box gets the action and its event from the entry of the selected line, so it can keep
    // the event when it writes the new key.
    box->setControl(m_arr_controls[size_t(line)].first, m_arr_controls[size_t(line)].second);
    // Set for every opened box, whether or not a key is captured. OnFrame holds the refill back as
    // long as m_ref_control_box is valid.
    m_b_refill_controls = true;
}

// The display opens with the new mode before the settings file keeps it, so
// a mode that can't open never reaches the file.
void ZRV_GUI_Settings::ok()
{
    if (ZRV_Settings* s = settings()) {
        // The fonts are set up again only when applyDisplay() returns true.
        if (s->applyDisplay())
            callLuaFunction("setFonts");
        ZRV_Game::getInstance()->saveSettings();
        s->applyShadows();
    } else {
        n_printf("No settings object.\n");
    }
    // The window closes even when there is no settings object to save.
    Close();
}

// The settings file holds what was kept; the window's changes go.
void ZRV_GUI_Settings::cancel()
{
    ZRV_Game::getInstance()->resetSettings(ZRV_DT_String());
    // Moving a slider changed the sound at once, so the reloaded volumes have to be applied again.
    // Display and shadows need no such step, as only ok() applies them.
    if (settings())
        settings()->applyVolumes();
    Close();
}

void ZRV_GUI_Settings::onButton(const nGuiEvent& event)
{
    ZRV_Game* game = ZRV_Game::getInstance();
    if (isFrom(event, m_ref_ok.get_unsafe())) {
        ok();
    } else if (isFrom(event, m_ref_cancel.get_unsafe())) {
        cancel();
    } else if (isFrom(event, m_ref_reset.get_unsafe())) {
        // The template's values replace the current ones and every tab is refreshed to show them.
        // The window stays open, so the player can still keep them with OK or drop them with
        // cancel.
        game->resetSettings(ZRV_DT_String(ZRV_Settings::TEMPLATE_FILE));
        if (settings())
            settings()->applyVolumes();
        updateGraphicsTab();
        updateAudioTab();
        fillControls();
    } else {
        // A click from none of the three buttons is compared with the arrows of each row. The next
        // arrow steps by 1 and the previous one by -1.
        for (int i = 0; i < ROWS; i++) {
            if (isFrom(event, m_rows[i].next.get_unsafe()))
                onArrow(i, 1);
            else if (isFrom(event, m_rows[i].prev.get_unsafe()))
                onArrow(i, -1);
        }
    }
}

void ZRV_GUI_Settings::onArrow(int row, int step)
{
    ZRV_Settings* s = settings();
    if (!s) {
        n_printf("No settings object.\n");
        return;
    }
    if (row == RESOLUTION) {
        const int n = int(m_arr_modes.size());
        // Adding n keeps the sum from going negative, since % in C++ keeps the sign. With four
        // modes, stepping back from 0 gives (0 - 1 + 4) % 4 = 3, and stepping on from 3 gives (3 +
        // 1 + 4) % 4 = 0.
        m_i_mode = (m_i_mode + step + n) % n;
        // Only the settings object learns of the new size. The display itself changes in ok().
        s->setDisplaySize(m_arr_modes[size_t(m_i_mode)].first, m_arr_modes[size_t(m_i_mode)].second);
        setModeText();
    } else if (row == DEPTH) {
        // Depth and shadows have two states each, so both arrows do the same and step plays no
        // part. The text is chosen from the value read back after the change.
        s->setDisplayDepth(!s->getDisplayDepth());
        m_rows[DEPTH].value->SetText(windowText(s->getDisplayDepth() ? "highdepth" : "lowdepth").Get());
    } else {
        s->setShadows(!s->getShadows());
        m_rows[SHADOWS].value->SetText(windowText(s->getShadows() ? "shadowson" : "shadowsoff").Get());
    }
}

// Registers the class with the kernel server, giving its proper name and the size of an instance.
bool zrvguisettings_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_GUI_Settings");
    cl->SetInstanceSize(sizeof(ZRV_GUI_Settings));
    ks->AddClass("nguiclientwindow", cl);
    initEmptyCommands(cl);
    return true;
}
