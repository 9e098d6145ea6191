// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/inspect/model_json.h"
#include <charconv>
#include <cmath>

namespace {

// Writes a board model as one JSON object or as a short aligned summary, and lends its string and
// number forms to the coverage report. Object and Record append to the caller's byte array and tie
// their braces to their lifetimes: the constructor opens, the destructor closes. A nested writer
// must therefore end before its parent writes the next key, which the inner blocks of ModelJson
// and the loop body of Array see to. Array picks the fields through the Write overload for the
// record's type.
template <typename T> QByteArray Shortest(T value)
{
    // JSON has no NaN or infinity; the loader never leaves one, but the output stays valid.
    if (!std::isfinite(value))
        return "null";
    char buffer[64];
    // Without a format, to_chars gives the shortest text that reads back as the same value. For a
    // double that is at most 24 characters, as in -2.2250738585072014e-308, so the buffer cannot
    // run out. No terminating zero is written, hence the length taken from result.ptr.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QByteArray(buffer, int(result.ptr - buffer));
}

QByteArray Quoted(const QString& text)
{
    QByteArray out = "\"";
    for (const char c : text.toUtf8()) {
        // Where char is signed, the UTF-8 bytes from 0x80 up are negative and would pass the test
        // for control characters below. As unsigned values they are copied unchanged.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            static const char hex[] = "0123456789abcdef";
            out += "\\u00";
            out += hex[u >> 4];
            out += hex[u & 15];
        } else {
            out += c;
        }
    }
    return out + '"';
}

// Writes one JSON object field by field, keeping track of the commas.
class Object
{
public:
    explicit Object(QByteArray& out, const QByteArray& indent) : out_(out), indent_(indent) { out_ += '{'; }
    ~Object()
    {
        // An object without fields closes right away as {}; otherwise the brace goes on a new line
        // at the object's own indent.
        if (!first_)
            out_ += '\n' + indent_;
        out_ += '}';
    }
    // A copy would write a second closing brace when it is destroyed.
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Returns the buffer just after the colon. The caller has to append exactly one value before
    // the next Key, or the JSON is broken.
    QByteArray& Key(const char* key)
    {
        out_ += first_ ? "\n" : ",\n";
        first_ = false;
        out_ += indent_ + "  \"" + key + "\": ";
        return out_;
    }
    void Field(const char* key, double v) { Key(key) += Shortest(v); }
    void Field(const char* key, float v) { Key(key) += ExactNumber(v); }
    void Field(const char* key, int v) { Key(key) += QByteArray::number(v); }
    void Field(const char* key, int16_t v) { Key(key) += QByteArray::number(v); }
    // A string literal passed as a value would land here, since a pointer converts to bool before
    // it converts to QString. Pass text as a QString.
    void Field(const char* key, bool v) { Key(key) += v ? "true" : "false"; }
    void Field(const char* key, const QString& v) { Key(key) += Quoted(v); }
    QByteArray Inner() const { return indent_ + "  "; }

private:
    QByteArray& out_;
    QByteArray indent_;
    bool first_ = true;
};

// One record per line keeps a large board's output readable and diffable.
class Record
{
public:
    explicit Record(QByteArray& out) : out_(out) { out_ += '{'; }
    ~Record() { out_ += '}'; }
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;
    // Works as Object::Key does, but separates fields with a comma and a space so that the record
    // stays on one line.
    QByteArray& Key(const char* key)
    {
        if (!first_)
            out_ += ", ";
        first_ = false;
        // Starting from a QByteArray makes + join the texts; two plain character pointers cannot
        // be added.
        return out_ += QByteArray("\"") + key + "\": ";
    }
    // A float argument is promoted to double and lands here, which gives the same digits as
    // ExactNumber. An int would be ambiguous between this overload and the int16_t one and does
    // not compile.
    void Field(const char* key, double v) { Key(key) += Shortest(v); }
    void Field(const char* key, int16_t v) { Key(key) += QByteArray::number(v); }
    void Field(const char* key, const QString& v) { Key(key) += Quoted(v); }

private:
    QByteArray& out_;
    bool first_ = true;
};

void Write(Record& r, const OutlinePoint& p)
{
    r.Field("x", p.x);
    r.Field("y", p.y);
    r.Field("r", p.r);
    r.Field("group", p.group);
}

void Write(Record& r, const PinRecord& p)
{
    r.Field("x", p.x);
    r.Field("y", p.y);
    r.Field("pin", p.pin);
    r.Field("name", p.name);
    r.Field("part", p.part);
    r.Field("layer", p.layer);
    r.Field("net", p.net);
    r.Field("colour", p.colour);
}

void Write(Record& r, const PartBox& b)
{
    r.Field("x1", b.x1);
    r.Field("y1", b.y1);
    r.Field("x2", b.x2);
    r.Field("y2", b.y2);
    r.Field("name", b.name);
    r.Field("colour", b.colour);
}

void Write(Record& r, const NailRecord& n)
{
    r.Field("x", n.x);
    r.Field("y", n.y);
    r.Field("nail", n.nail);
    r.Field("type", n.type);
    r.Field("grid", n.grid);
    r.Field("netName", n.netName);
    r.Field("colour", n.colour);
}

template <typename T> void Array(Object& o, const char* key, const std::vector<T>& records)
{
    // The key is written even for an empty list, so a reader always finds it, with [] as its
    // value.
    QByteArray& out = o.Key(key);
    out += '[';
    bool first = true;
    for (const T& record : records) {
        out += first ? "\n" : ",\n";
        first = false;
        out += o.Inner() + "  ";
        // r is destroyed at the end of each pass, which writes the closing brace before the next
        // record's comma.
        Record r(out);
        Write(r, record);
    }
    if (!first)
        out += '\n' + o.Inner();
    out += ']';
}

} // namespace

QByteArray JsonString(const QString& text)
{
    return Quoted(text);
}

QByteArray ExactNumber(double value)
{
    return Shortest(value);
}

QByteArray ExactNumber(float value)
{
    // Widened first: JSON readers read doubles, and the float's own shortest form would
    // read back as a different double (1.1f is not 1.1).
    return Shortest(static_cast<double>(value));
}

QByteArray ModelJson(const BoardModel& model, const InspectRun& run)
{
    QByteArray out;
    {
        // The block around o makes its destructor write the last brace before out is returned;
        // without it the returned text would lack that brace.
        Object o(out, {});
        o.Field("file", run.path);
        {
            // Key writes the name into the shared buffer first, then the constructor adds the
            // opening brace behind it. The inner block closes canvas before o writes its next key.
            Object canvas(o.Key("canvas"), o.Inner());
            canvas.Field("W", run.W);
            canvas.Field("H", run.H);
        }
        {
            Object pan(o.Key("centringPan"), o.Inner());
            pan.Field("dx", run.panX);
            pan.Field("dy", run.panY);
        }
        {
            QByteArray& list = o.Key("messages");
            list += '[';
            for (qsizetype i = 0; i < run.messages.size(); ++i)
                list += (i ? ", " : "") + Quoted(run.messages[i]);
            list += ']';
        }
        o.Field("ShowingTop", model.ShowingTop);
        o.Field("BoardScale", int(model.BoardScale));
        o.Field("MarkerDivisor", model.MarkerDivisor);
        o.Field("PartMargin", model.PartMargin);
        o.Field("FindSpan", int(model.FindSpan));
        o.Field("BoardWidth", model.BoardWidth);
        o.Field("BoardHeight", model.BoardHeight);
        o.Field("CentreX", model.CentreX);
        o.Field("CentreY", model.CentreY);
        o.Field("SpanX", model.SpanX);
        o.Field("SpanY", model.SpanY);
        o.Field("RotationFlag", model.RotationFlag);
        o.Field("NavigatorStale", model.NavigatorStale);
        o.Field("PinColour", model.PinColour);
        o.Field("NetMarkColour", model.NetMarkColour);
        o.Field("PartColour", model.PartColour);
        o.Field("PartMarkColour", model.PartMarkColour);
        {
            QByteArray& list = o.Key("MarkColours");
            list += '[';
            for (size_t i = 0; i < model.MarkColours.size(); ++i)
                list += (i ? ", " : "") + QByteArray::number(model.MarkColours[i]);
            list += ']';
        }
        o.Field("TopPinMarks", model.TopPinMarks);
        o.Field("BottomPinMarks", model.BottomPinMarks);
        o.Field("TopPartMarks", model.TopPartMarks);
        o.Field("BottomPartMarks", model.BottomPartMarks);
        o.Field("TopNailMarks", model.TopNailMarks);
        o.Field("BottomNailMarks", model.BottomNailMarks);
        {
            Object empty(o.Key("LoadedEmpty"), o.Inner());
            const LoadedEmptyArrays& e = model.LoadedEmpty;
            empty.Field("TopPins", e.TopPins);
            empty.Field("BottomPins", e.BottomPins);
            empty.Field("TopParts", e.TopParts);
            empty.Field("BottomParts", e.BottomParts);
            empty.Field("TopNails", e.TopNails);
            empty.Field("BottomNails", e.BottomNails);
        }
        Array(o, "Outline", model.Outline);
        Array(o, "TopPins", model.TopPins);
        Array(o, "BottomPins", model.BottomPins);
        Array(o, "TopParts", model.TopParts);
        Array(o, "BottomParts", model.BottomParts);
        Array(o, "TopNails", model.TopNails);
        Array(o, "BottomNails", model.BottomNails);
    }
    return out + '\n';
}

QByteArray ModelSummary(const BoardModel& model, const InspectRun& run)
{
    QByteArray out;
    auto line = [&out](const char* label, const QByteArray& value) {
        out += QByteArray(label).leftJustified(14, ' ') + value + '\n';
    };
    auto count = [](size_t n) { return QByteArray::number(qulonglong(n)); };
    line("File", run.path.toUtf8());
    line("Canvas", ExactNumber(run.W) + " x " + ExactNumber(run.H) + " twips");
    line("Outline", count(model.Outline.size()) + " points");
    line("TopPins", count(model.TopPins.size()));
    line("BottomPins", count(model.BottomPins.size()));
    line("TopParts", count(model.TopParts.size()));
    line("BottomParts", count(model.BottomParts.size()));
    line("TopNails", count(model.TopNails.size()));
    line("BottomNails", count(model.BottomNails.size()));
    line("BoardWidth", ExactNumber(model.BoardWidth) + " board units");
    line("BoardHeight", ExactNumber(model.BoardHeight) + " board units");
    line("BoardScale", QByteArray::number(model.BoardScale) + " twips per board unit");
    line("Centre", ExactNumber(model.CentreX) + ", " + ExactNumber(model.CentreY) +
                       " twips, after the centring pan of " + ExactNumber(run.panX) + ", " +
                       ExactNumber(run.panY));
    line("SpanX", ExactNumber(model.SpanX) + " board units");
    line("SpanY", ExactNumber(model.SpanY) + " board units");
    // With no messages the loop below does nothing, so this line is the only one about them.
    if (run.messages.isEmpty())
        line("Messages", "none");
    for (qsizetype i = 0; i < run.messages.size(); ++i)
        line(i ? "" : "Messages", Quoted(run.messages[i]));
    return out;
}

QByteArray JsonStrings(const QStringList& texts)
{
    // An empty list gives [], and the strings share one line.
    QByteArray out = "[";
    for (qsizetype i = 0; i < texts.size(); ++i)
        out += (i ? ", " : "") + JsonString(texts[i]);
    return out + "]";
}
