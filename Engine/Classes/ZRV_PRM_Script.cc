/*
 * Turns a script block's parameters into typed variables, acts and a list of start numbers, and
 * converts between their text and value forms. init drives the reading: readVariables and
 * readCommands both go through readTriples, which checks the shape of each three-value set before
 * handing it on. A mismatch or a refused act makes init fail, and forget then drops what was
 * already appended. The static converters need no block and hold no state.
 */
#include "ZRV_PRM_Script.h"
#include "ZRV_Check.h"
#include "kernel/nkernelserver.h"
#include "gameClassPackage.h"
#include "script/nscriptcall.h"
#include <vector>

static const char* const ZRV_STR_MISMATCHED = "Mismatched parameters!";

// Both type conversions search this table. A new type needs a row here and a case in
// stringToValue, whose default branch would otherwise make a string of it.
static const struct { const char* word; int type; } s_types[] = {
    {"int", ZRV_DT_Parameter::T_INT},         {"float", ZRV_DT_Parameter::T_FLOAT},
    {"bool", ZRV_DT_Parameter::T_BOOL},       {"vector3", ZRV_DT_Parameter::T_VECTOR3},
    {"vector4", ZRV_DT_Parameter::T_VECTOR4}, {"string", ZRV_DT_Parameter::T_STRING},
};

ZRV_PRM_Script::~ZRV_PRM_Script() = default;

int ZRV_PRM_Script::stringToType(const ZRV_DT_String& text)
{
    for (const auto& entry : s_types)
        if (text == entry.word)
            return entry.type;
    // An unknown word is reported but does not fail the block; its value is then kept as text.
    n_printf("Unknown script param type '%s'. String type will be used.\n", text.Get());
    return ZRV_DT_Parameter::T_STRING;
}

ZRV_DT_String ZRV_PRM_Script::typeToString(int type)
{
    for (const auto& entry : s_types)
        if (type == entry.type)
            return entry.word;
    // The word "void" has no row in the table, so reading it back with stringToType reports it and
    // gives the string type.
    n_printf("Unknown script param type. Void type will be used.\n");
    return "void";
}

int ZRV_PRM_Script::stringToStart(const ZRV_DT_String& text)
{
    if (text == "beginning")
        return S_BEGINNING;
    // Both "demand" and an unknown word give S_DEMAND; only the unknown one is reported.
    if (text != "demand")
        n_printf("Unknown script start '%s'. On demand start will be used.\n", text.Get());
    return S_DEMAND;
}

ZRV_DT_String ZRV_PRM_Script::startToString(int start)
{
    return start == S_BEGINNING ? "beginning" : "demand";
}

bool ZRV_PRM_Script::isSavedState() const
{
    // The type is checked before the text is read, because P_TYPE may hold a value that is not a
    // string.
    return hasOwnParam(P_TYPE) && getParam(P_TYPE).getType() == ZRV_DT_Parameter::T_STRING &&
           getParam(P_TYPE).getString() == SAVED_TYPE;
}

static std::vector<nString> vectorTokens(const ZRV_DT_String& text, size_t count)
{
    // Commas, spaces and tabs all separate numbers, so "1,2,3" and "1 2 3" give the same vector.
    // The count is checked here because the callers index the tokens directly.
    std::vector<nString> tokens = text.Tokenize(", \t");
    if (count == 3)
        ZRV_CHECK(tokens.size() == 3, "tokens.Size() == 3");
    else
        ZRV_CHECK(tokens.size() == 4, "tokens.Size() == 4");
    return tokens;
}

vector3 ZRV_PRM_Script::stringToVector3(const ZRV_DT_String& text)
{
    std::vector<nString> t = vectorTokens(text, 3);
    return vector3(t[0].AsFloat(), t[1].AsFloat(), t[2].AsFloat());
}

vector4 ZRV_PRM_Script::stringToVector4(const ZRV_DT_String& text)
{
    std::vector<nString> t = vectorTokens(text, 4);
    return vector4(t[0].AsFloat(), t[1].AsFloat(), t[2].AsFloat(), t[3].AsFloat());
}

ZRV_DT_Parameter ZRV_PRM_Script::stringToValue(int type, const ZRV_DT_String& text)
{
    switch (type) {
    case ZRV_DT_Parameter::T_INT: return ZRV_DT_Parameter(text.AsInt());
    case ZRV_DT_Parameter::T_FLOAT: return ZRV_DT_Parameter(text.AsFloat());
    // Only the exact word "true" gives true; "True" or "1" is reported and becomes false.
    case ZRV_DT_Parameter::T_BOOL:
        if (text != "true" && text != "false")
            n_printf("Unknown script bool value '%s'. False will be used.\n", text.Get());
        return ZRV_DT_Parameter(text == "true");
    case ZRV_DT_Parameter::T_VECTOR3: return ZRV_DT_Parameter(stringToVector3(text));
    case ZRV_DT_Parameter::T_VECTOR4: return ZRV_DT_Parameter(stringToVector4(text));
    default: return ZRV_DT_Parameter(text.Get());
    }
}

ZRV_DT_String ZRV_PRM_Script::commandName(const ZRV_DT_String& text)
{
    // For "open(1)" the bracket is at 4, so the first four characters, "open", are the name; text
    // without a bracket is returned whole.
    const int bracket = text.FindChar('(');
    return bracket < 0 ? text : ZRV_DT_String(text.SubString(0, bracket));
}

ZRV_DT_String ZRV_PRM_Script::asCall(const ZRV_DT_String& text)
{
    return text.FindChar('(') < 0 ? ZRV_DT_String(text + "()") : text;
}

// Compares against the bare name, so the argument must carry no bracket. When two acts share a
// name, the lower index is returned.
int ZRV_PRM_Script::findCommandIndexByName(const ZRV_DT_String& name) const
{
    for (int i = 0; i < m_arr_commands.Size(); i++)
        if (commandName(m_arr_commands[i].text) == name)
            return i;
    return -1;
}

// Reads the open set of a list as values of the given kinds; false (and the
// set left unread) when its size or a kind differs.
static bool readSet(ZRV_PRM_Parameters* block, const int* kinds, int count, const ZRV_DT_Parameter** values)
{
    if (block->retrieveSet() != count) {
        block->endSet();
        return false;
    }
    bool ok = true;
    for (int i = 0; i < count; i++) {
        // The pointers lead to the block's own parameters, not to copies, and the caller uses them
        // after the set is closed.
        values[i] = &block->retrieveParam();
        ok = ok && values[i]->getType() == kinds[i];
    }
    block->endSet();
    return ok;
}

// Walks a list of three-value sets of the given kinds; false after the
// mismatch message at the first set that differs.
template <class Take> static bool readTriples(ZRV_PRM_Parameters* block, int key, const int* kinds, Take take)
{
    const int sets = block->retrieveList(key);
    for (int i = 0; i < sets; i++) {
        const ZRV_DT_Parameter* v[3];
        if (!readSet(block, kinds, 3, v)) {
            // The list is closed on this path too, so that a failed read does not leave it open on
            // the block.
            block->endList();
            n_printf("%s", ZRV_STR_MISMATCHED);
            return false;
        }
        // Sets are handed on as they are read, so those before a mismatch have already been
        // appended when the walk fails.
        take(v);
    }
    block->endList();
    return true;
}

bool ZRV_PRM_Script::readVariables()
{
    static const int kinds[3] = {ZRV_DT_Parameter::T_STRING, ZRV_DT_Parameter::T_STRING, ZRV_DT_Parameter::T_STRING};
    // A name and its value are appended in the same step, which keeps the two arrays equal in
    // length and lets one index serve both.
    return readTriples(this, P_STATE, kinds, [this](const ZRV_DT_Parameter* const* v) {
        m_arr_variable_names.Append(v[0]->getString());
        m_arr_variable_values.Append(stringToValue(stringToType(v[1]->getString()), v[2]->getString()));
    });
}

// An act's text comes from data: only a call of a game function by name with
// literal arguments, else the block is refused.
bool ZRV_PRM_Script::readCommands()
{
    static const int kinds[3] = {ZRV_DT_Parameter::T_STRING, ZRV_DT_Parameter::T_STRING, ZRV_DT_Parameter::T_BOOL};
    bool calls = true;
    bool read = readTriples(this, P_ACT, kinds, [this, &calls](const ZRV_DT_Parameter* const* v) {
        Command command;
        command.start = stringToStart(v[0]->getString());
        command.text = asCall(v[1]->getString());
        command.once = v[2]->getBool();
        nScriptStatement call;
        std::string reason;
        if (!nScriptCall::Parse(command.text.Get(), call, reason)) {
            n_printf("ZRV_PRM_Script: '%s': refused the act '%s': not a call of a function by name with literal "
                     "arguments: %s\n", GetFullName().Get(), command.text.Get(), reason.c_str());
            // A refused act does not stop the walk, so one init reports each bad act it meets. The
            // act is still appended below, and init empties the array afterwards.
            calls = false;
        }
        m_arr_commands.Append(command);
    });
    return read && calls;
}

void ZRV_PRM_Script::readStartList()
{
    const int count = retrieveList(P_START);
    for (int i = 0; i < count; i++)
        m_arr_start.Append(retrieveParam().getInt());
    endList();
}

bool ZRV_PRM_Script::init()
{
    if (m_b_inited)
        return true;
    if (!ZRV_PRM_Parameters::init())
        return false;
    if (isContainer())
        return true;
    if ((isParam(P_STATE) && !readVariables()) || (isParam(P_ACT) && !readCommands())) {
        // Needed here because m_b_inited is still unset, and clear calls forget only when it is
        // set. Without it, a second init would append to the leftovers.
        forget();
        return false;
    }
    if (isParam(P_START))
        readStartList();
    m_b_inited = true;
    return true;
}

void ZRV_PRM_Script::forget()
{
    m_arr_commands.Clear();
    m_arr_variable_values.Clear();
    m_arr_variable_names.Clear();
    m_arr_start.Clear();
}

void ZRV_PRM_Script::clear()
{
    if (m_b_inited) {
        forget();
        m_b_inited = false;
    }
    ZRV_PRM_Parameters::clear();
}

bool zrvprmscript_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_PRM_Script");
    cl->SetInstanceSize(sizeof(ZRV_PRM_Script));
    ks->AddClass("zrvprmparameters", cl);
    initEmptyCommands(cl);
    return true;
}
