// One parsed line of an input script, and the points it names.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Vec2.h"
#include "engine/events/EventKeyboard.h"

namespace app {

/// Where a touch goes: a fixed point, or the centre of a node found by name
/// or tag when the command runs, in both cases moved by `offset`. Design
/// units, origin bottom-left.
struct ScriptPoint {
    enum class Kind { Fixed, Name, Tag };
    Kind kind = Kind::Fixed;
    engine::Vec2 point;  ///< Fixed
    std::string name;    ///< Name
    int tag = 0;         ///< Tag
    engine::Vec2 offset;
    std::string text;       ///< as written, for messages
    bool optional = false;  ///< written `?@NAME` or `?#TAG`: a miss skips the command
};

struct ScriptCommand {
    enum class Op {
        Wait,             ///< seconds
        Frames,           ///< frames
        Tap,              ///< a
        Down,             ///< a
        Move,             ///< a
        Up,               ///< a
        Cancel,           ///<
        Drag,             ///< a to b over seconds
        Key,              ///< key
        Shake,            ///<
        VideoFinished,    ///<
        Screenshot,       ///< file
        Dump,             ///<
        Quit,             ///<
        WaitFor,          ///< seconds at most, until a trace line of traceKind starting with traceFields
        AnswerGate,       ///< the digits of the open grown-ups' gate's answer, as read from the trace
        AnswerGateWrong,  ///< the digits of a wrong answer of as many digits
    };
    Op op = Op::Quit;
    int line = 0;  ///< 1-based line in the script file
    double seconds = 0;
    long long frames = 0;
    ScriptPoint a;
    ScriptPoint b;
    engine::EventKeyboard::KeyCode key = engine::EventKeyboard::KeyCode::KEY_NONE;
    std::string file;
    std::string traceKind;
    std::vector<std::string> traceFields;
};

}  // namespace app
