#!/usr/bin/env python3
"""Fails when the engine or the game keeps mutable state outside an object.

State that outlives an engine (class-wide `static` members, variables at namespace scope,
function-local `static`s, `thread_local` buffers) leaks from one test into the next when the
whole suite runs in one process, and from one session into the next in the game. Everything
mutable belongs to the Engine or one of its objects.

Allowed without a mark: `static` member functions, `static constexpr` / `static const`
objects (at any scope), `constexpr` and `const` variables at namespace scope, where a pointer
is itself const (`const char* const`). Anything else needs a comment on the same line, or on
the comment line just above, saying why it can never change once the program has started:

    static std::once_flag once;  // immutable: ... why ...

The text after "immutable:" must not be empty. The one other mark, "output device:", is for a
write-only channel the way standard error is one (the debug log): lines go out; no rule of the
engine or the game reads them back. Usage:

    tools/check-statics.py [FOLDER|FILE...]  # default: game platform, from the repository root
    tools/check-statics.py --self-test       # runs the checker on the cases below

Exits 1 and prints one line per finding (path:line: what: code), 0 when there is none.
"""
import os
import re
import sys

MARK = re.compile(r"//.*\b(immutable|output device):\s*\w")  # a reason must follow
WORD = re.compile(r"[A-Za-z_]\w*")
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")


def blank_comments_and_literals(text):
    """Returns text of the same length and line structure with comments, string and character
    literals and preprocessor lines replaced by spaces (string quotes are kept)."""
    out = []
    i, n = 0, len(text)
    line_start = True
    while i < n:
        c = text[i]
        if line_start and c in " \t":
            out.append(c)
            i += 1
            continue
        if line_start and c == "#":
            # A directive runs to the end of the line, continued by a trailing backslash.
            while i < n:
                if text[i] == "\n" and text[i - 1] != "\\":
                    break
                out.append("\n" if text[i] == "\n" else " ")
                i += 1
            continue
        line_start = False
        if c == "\n":
            out.append(c)
            line_start = True
            i += 1
        elif text.startswith("//", i):
            while i < n and text[i] != "\n":
                out.append(" ")
                i += 1
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.extend("\n" if ch == "\n" else " " for ch in text[i:end])
            i = end
        elif c == "R" and i + 1 < n and text[i + 1] == '"' and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            if not m:
                out.append(c)
                i += 1
                continue
            close = ")" + m.group(1) + '"'
            end = text.find(close, i + m.end())
            end = n if end < 0 else end + len(close)
            body = text[i:end]
            out.append('"')
            out.extend("\n" if ch == "\n" else " " for ch in body[2:-1])
            out.append('"')
            i = end
        elif c == '"' or (c == "'" and not (i > 0 and text[i - 1].isalnum())):
            # A quote after a digit or letter is a digit separator (1'000) or part of a prefix.
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            j = min(j + 1, n)
            out.append(c)
            out.append(" " * max(0, j - i - 2))
            out.append(c if j - i >= 2 else "")
            i = j
        else:
            out.append(c)
            i += 1
    return "".join(out)


def strip_angles(s):
    """Drops template argument lists (balanced <...>) so that std::function<void()> has no
    parentheses left; `operator<` and friends are dropped first."""
    s = re.sub(r"\boperator\s*(<=>|<<=|>>=|<<|>>|<=|>=|<|>|\(\)|\[\]|[^\s(]+)", "operator_", s)
    out, depth = [], 0
    for ch in s:
        if ch == "<":
            depth += 1
        elif ch == ">" and depth:
            depth -= 1
        elif depth == 0:
            out.append(ch)
    return "".join(out)


def top_level(s):
    """The parts of s outside (), [] and {}, with each group kept as its bare brackets."""
    out, depth = [], 0
    for ch in s:
        if ch in "([{":
            if depth == 0:
                out.append(ch)
            depth += 1
        elif ch in ")]}":
            depth = max(0, depth - 1)
            if depth == 0:
                out.append(ch)
        elif depth == 0:
            out.append(ch)
    return "".join(out)


def declaration_head(decl):
    """The decl-specifiers and declarator of a declaration: the text before its initializer."""
    s = top_level(strip_angles(decl))
    cut = len(s)
    for mark in ("=", "{"):
        k = s.find(mark)
        if 0 <= k < cut:
            cut = k
    # `Foo x(1, 2)` constructs where `Foo f(int)` declares a function: both count as functions.
    return s[:cut]


def is_function(head, decl):
    """A declaration whose declarator has a parameter list, not a function pointer `(*p)`."""
    return "(" in head and not re.search(r"\(\s*[*&]", strip_angles(decl))


def is_immutable(head):
    words = WORD.findall(head)
    if "constexpr" in words:
        return True
    # The object is const when `const` applies to it, not only to what it points to.
    last_ptr = max(head.rfind("*"), head.rfind("&"))
    if last_ptr >= 0:
        if head[last_ptr] == "&":
            return "const" in WORD.findall(head[:last_ptr])
        return "const" in WORD.findall(head[last_ptr + 1:])
    return "const" in words


class Finding:
    def __init__(self, path, line, what, code):
        self.path, self.line, self.what, self.code = path, line, what, code

    def __str__(self):
        return f"{self.path}:{self.line}: {self.what}: {self.code.strip()}"


def marked(lines, first, last):
    """True when any line of the declaration, or the comment line above it, carries the mark."""
    for ln in range(first, last + 1):
        if 0 <= ln < len(lines) and MARK.search(lines[ln]):
            return True
    above = first - 1
    return 0 <= above < len(lines) and lines[above].lstrip().startswith("//") and bool(MARK.search(lines[above]))


def scan(path, text):
    code = blank_comments_and_literals(text)
    lines = text.split("\n")
    line_of = []
    ln = 0
    for ch in code:
        line_of.append(ln)
        if ch == "\n":
            ln += 1
    findings = []
    reported = set()  # ends of the declarations already looked at

    def report(start, end, what):
        first, last = line_of[start], line_of[max(start, end - 1)]
        if not marked(lines, first, last):
            findings.append(Finding(path, first + 1, what, lines[first]))

    # Each scope: [kind, start of the statement being read]. Kinds: ns, class, enum, func, expr.
    stack = [["ns", 0]]
    stmt_text = [[]]  # characters of the current statement per scope, inner braces as {}
    stmt_start = [None]
    i, n = 0, len(code)

    def word_at(k):
        m = WORD.match(code, k)
        if not m or (k > 0 and (code[k - 1].isalnum() or code[k - 1] == "_")):
            return None
        return m

    def member_or_local_static(k, kind):
        """`static` or `thread_local` at code[k] in a class, function or initializer scope."""
        # The declaration runs to the first ; or { or = outside brackets and template lists.
        j, depth, angle = k, 0, 0
        while j < n:
            ch = code[j]
            if ch == "<":
                angle += 1
            elif ch == ">" and angle:
                angle -= 1
            elif ch in "([":
                depth += 1
            elif ch in ")]":
                depth -= 1
            elif depth == 0 and angle == 0 and ch in ";{=":
                break
            j += 1
        head = declaration_head(code[k:j])
        words = WORD.findall(head)
        if j in reported:
            return  # `static thread_local`: one declaration
        if kind == "class" and is_function(head, code[k:j]):
            return
        reported.add(j)
        if "thread_local" in words:
            report(k, j, "thread_local")
            return
        if is_immutable(head):
            return
        what = {"class": "mutable static member", "func": "mutable function-local static",
                "expr": "mutable function-local static"}[kind]
        report(k, j, what)

    def namespace_statement(start, end, body):
        s = re.sub(r"\[\[.*?\]\]", " ", body).strip()
        s = re.sub(r"^(template\s*<[^;{]*?>\s*)+", "", s) if s.startswith("template") else s
        words = WORD.findall(s)
        if not words:
            return
        first = words[0]
        if first in ("using", "typedef", "friend", "static_assert", "namespace", "template", "concept"):
            return
        if first == "extern" and ('"' in s or "=" not in top_level(strip_angles(s))):
            return  # a language block, or a variable defined elsewhere (there it is checked)
        head = declaration_head(s)
        hw = WORD.findall(head)
        if any(w in hw for w in ("class", "struct", "union", "enum")):
            brace = s.rfind("}")
            if brace < 0:
                return  # a forward declaration
            rest = declaration_head(s[brace + 1:])
            if not WORD.search(rest):
                return  # a type definition with no variable after it
            head = head + " " + rest
        if is_function(head, s):
            return
        if not hw:
            return
        if "thread_local" in hw:
            report(start, end, "thread_local")
        elif not is_immutable(head):
            report(start, end, "mutable variable at namespace scope")
        elif os.environ.get("CHECK_STATICS_DEBUG"):
            print("ok const:", path, line_of[start] + 1, " ".join(head.split())[:100])

    while i < n:
        ch = code[i]
        kind = stack[-1][0]
        if ch.isalpha() or ch == "_":
            m = word_at(i)
            if m is None:
                # Inside a longer word.
                j = i
                while j < n and (code[j].isalnum() or code[j] == "_"):
                    j += 1
                stmt_text[-1].append(code[i:j])
                i = j
                continue
            w = m.group(0)
            if stmt_start[-1] is None:
                stmt_start[-1] = i
            if w in ("static", "thread_local") and kind in ("class", "func", "expr"):
                member_or_local_static(i, kind)
            stmt_text[-1].append(w)
            i = m.end()
            continue
        if ch == "{":
            head = "".join(stmt_text[-1])
            hw = WORD.findall(strip_angles(head))
            if kind in ("func", "expr"):
                new = "func" if kind == "func" or "(" in top_level(strip_angles(head)) else "expr"
            elif kind == "enum":
                new = "enum"
            elif "namespace" in hw or ("extern" in hw and '"' in head):
                new = "ns"
            elif "enum" in hw:
                new = "enum"
            elif any(w in hw for w in ("class", "struct", "union")) and "=" not in top_level(strip_angles(head)) \
                    and "(" not in top_level(strip_angles(head)):
                new = "class"
            elif "=" in top_level(strip_angles(head)) or "(" not in top_level(strip_angles(head)):
                new = "expr"  # a braced initializer (or a lambda inside one)
            else:
                new = "func"
            stack.append([new, i])
            stmt_text.append([])
            stmt_start.append(None)
            i += 1
            continue
        if ch == "}":
            if len(stack) == 1:
                i += 1
                continue
            closed = stack.pop()[0]
            stmt_text.pop()
            stmt_start.pop()
            parent = stack[-1][0]
            if closed in ("ns",) or (closed == "func" and parent in ("ns", "class")):
                stmt_text[-1] = []
                stmt_start[-1] = None
            else:
                if stmt_start[-1] is None:
                    stmt_start[-1] = i
                stmt_text[-1].append("{}")
            i += 1
            continue
        if ch == ";":
            if kind == "ns" and stmt_start[-1] is not None:
                namespace_statement(stmt_start[-1], i, "".join(stmt_text[-1]))
            stmt_text[-1] = []
            stmt_start[-1] = None
            i += 1
            continue
        if not ch.isspace() and stmt_start[-1] is None:
            stmt_start[-1] = i
        stmt_text[-1].append(ch)
        i += 1
    return findings


# Each line ending in "// found" (or "// found: why") must be reported, and no other.
SELF_TEST = r"""
#include <string>
#define HOOK(x) static int x = 0
namespace outpost {
namespace {
Engine* g_current = nullptr;  // found
const char* kName = "x";  // found
const char* const kFixedName = "x";
constexpr int kN = 3;
const std::vector<int> kTable = {1, 2};
std::function<void()> g_hook;  // found
void (*g_pointer)(int) = nullptr;  // found
int Helper(int a);
int Helper(int a) {
  static int calls = 0;  // found
  static const int k = 3;
  static const Engine* warned = nullptr;  // found
  return a + static_cast<int>(k);
}
struct Local { int x; };
struct Pair { int a; } g_pair;  // found
auto g_lambda = [] { return 1; };  // found
const auto kLambda = [] { static int inner = 0; return inner; };  // found
std::atomic<int> g_counter{0};  // found
int g_numbers[3] = {1, 2, 3};  // found
thread_local float buffer[3];  // found
const char* kLiteral = "static int not_code = 0; /* */";  // found
/* static int in_a_comment = 0; */
}  // namespace
extern char** environ;
int Foo::count = 0;  // found
const int Foo::kLimit = 1;
class Foo : public Base<Foo> {
 public:
  static void Reflect(ClassBuilder<Foo>& c);
  static inline ClassRef<Foo> instance;  // found
  static inline Event<> OnDeath;  // found
  static constexpr int kMax = 3;
  static const int kLimit;
  static std::function<void()> hook;  // found
  static int count;  // found
  static Foo* Find(Engine& e, bool all = true) {
    static thread_local int scratch[4];  // found
    return nullptr;
  }
  std::function<int()> make = [] { static int made = 0; return ++made; };  // found
  bool operator<(const Foo& o) const { return member < o.member; }
  int member = 0;
  static inline int allowed = 0;  // immutable: set once by main before any engine exists
  // immutable: the same, said above the line
  static inline int allowedToo = 0;
  static inline int notAllowed = 0;  // immutable:  // found: a mark without a reason
};
template <class T>
struct Codec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static Json Write(T v) { return static_cast<int>(v); }
};
enum class Kind { A, B };
Foo::Foo() : member{1} {}
bool Check(std::string_view s = "a{") { return s.empty(); }
}  // namespace outpost
"""


def self_test():
    text = SELF_TEST
    lines = text.split("\n")
    want = {i + 1 for i, line in enumerate(lines) if re.search(r"// found(:.*)?$", line)}
    got = {f.line for f in scan("self-test", text)}
    for ln in sorted(want - got):
        print(f"check-statics self-test: line {ln} not reported: {lines[ln - 1].strip()}", file=sys.stderr)
    for ln in sorted(got - want):
        print(f"check-statics self-test: line {ln} reported wrongly: {lines[ln - 1].strip()}", file=sys.stderr)
    return 0 if want == got else 1


def main(argv):
    if argv[1:] == ["--self-test"]:
        return self_test()
    root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    folders = argv[1:] or ["game", "platform"]
    findings = []
    for folder in folders:
        base = folder if os.path.isabs(folder) else os.path.join(root, folder)
        if os.path.isfile(base):
            files = [base]
        else:
            files = sorted(os.path.join(d, f) for d, _, fs in os.walk(base) for f in fs if f.endswith(SOURCE_SUFFIXES))
        for path in files:
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            findings += scan(os.path.relpath(path, root), text)
    for f in findings:
        print(f)
    sys.stdout.flush()
    if findings:
        print(f"check-statics: {len(findings)} mutable static or global variable(s); make them members of the "
              "engine or an object, or mark a provably constant one '// immutable: why'", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
