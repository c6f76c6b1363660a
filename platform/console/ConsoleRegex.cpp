#include "platform/console/ConsoleRegex.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/console/ConsoleError.h"

namespace outpost {

// The pattern compiles to a small program for a Thompson machine that runs every
// alternative side by side, one character at a time: the work is the text's length times
// the program's size at most, whatever the pattern, so a nested pattern on a long value
// cannot take for ever, and nothing recurses on the text, so it cannot exhaust the stack
// (a backtracking library did both). Characters are Unicode code points read from UTF-8;
// a byte that is not part of valid UTF-8 stands for itself.

namespace {

constexpr size_t kMaxPattern = 1000;         // bytes of pattern
constexpr size_t kMaxProgram = 20000;        // instructions once repeats are written out
constexpr int kMaxRepeat = 1000;             // the largest count of {n,m}
constexpr int kMaxNesting = 100;             // groups inside groups
constexpr size_t kMaxText = 1u << 20;        // bytes of a value matched
constexpr uint64_t kMaxWork = 200'000'000;   // characters × instructions per search

constexpr char32_t kMaxCodePoint = 0x10FFFF;

struct Range {
  char32_t lo, hi;
};

enum class Op : uint8_t { Char, Any, Class, Split, Jmp, LineStart, LineEnd, WordEdge, NotWordEdge, Match };

struct Inst {
  Op op;
  char32_t c = 0;   // Char
  int x = 0, y = 0;  // Split: both; Jmp: x; Class: x is the class index
};

bool IsLineTerminator(char32_t c) { return c == '\n' || c == '\r' || c == 0x2028 || c == 0x2029; }
bool IsWordChar(char32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

std::vector<char32_t> Decode(const std::string& text) {
  std::vector<char32_t> out;
  out.reserve(text.size());
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  for (size_t i = 0; i < n;) {
    const unsigned char b = s[i];
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    char32_t c = len == 1 ? b : len == 2 ? (b & 0x1f) : len == 3 ? (b & 0x0f) : (b & 0x07);
    bool ok = len > 0 && i + static_cast<size_t>(len) <= n;
    for (int k = 1; ok && k < len; ++k) {
      if ((s[i + k] & 0xc0) != 0x80) ok = false;
      c = (c << 6) | (s[i + k] & 0x3f);
    }
    if (ok && ((len == 2 && c < 0x80) || (len == 3 && c < 0x800) || (len == 4 && (c < 0x10000 || c > kMaxCodePoint))))
      ok = false;
    if (!ok) {
      out.push_back(b);
      ++i;
    } else {
      out.push_back(c);
      i += static_cast<size_t>(len);
    }
  }
  return out;
}

std::vector<Range> Normalise(std::vector<Range> r) {
  std::sort(r.begin(), r.end(), [](const Range& a, const Range& b) { return a.lo < b.lo; });
  std::vector<Range> out;
  for (const Range& x : r) {
    if (!out.empty() && x.lo <= out.back().hi + 1)
      out.back().hi = std::max(out.back().hi, x.hi);
    else
      out.push_back(x);
  }
  return out;
}

std::vector<Range> Complement(const std::vector<Range>& sorted) {
  std::vector<Range> out;
  char32_t next = 0;
  for (const Range& x : sorted) {
    if (x.lo > next) out.push_back({next, x.lo - 1});
    next = x.hi + 1;
  }
  if (next <= kMaxCodePoint) out.push_back({next, kMaxCodePoint});
  return out;
}

const std::vector<Range>& Digits() {
  static const std::vector<Range> r = {{'0', '9'}};  // immutable: a fixed table
  return r;
}
const std::vector<Range>& WordChars() {
  static const std::vector<Range> r = {{'0', '9'}, {'A', 'Z'}, {'_', '_'}, {'a', 'z'}};  // immutable: a fixed table
  return r;
}
const std::vector<Range>& Spaces() {
  // immutable: a fixed table (ECMAScript's white space and line terminators)
  static const std::vector<Range> r = Normalise({{'\t', '\r'}, {' ', ' '}, {0xa0, 0xa0}, {0x1680, 0x1680},
                                                 {0x2000, 0x200a}, {0x2028, 0x2029}, {0x202f, 0x202f},
                                                 {0x205f, 0x205f}, {0x3000, 0x3000}, {0xfeff, 0xfeff}});
  return r;
}

// The pattern as a tree, before it is written out as a program.
struct Node {
  enum Kind { Empty, Char, Any, Class, Concat, Alt, Repeat, LineStart, LineEnd, WordEdge, NotWordEdge } kind = Empty;
  char32_t c = 0;
  int cls = -1;
  int min = 0, max = 0;  // Repeat; max -1 for no upper bound
  std::vector<Node> kids;
};

class Parser {
 public:
  Parser(const std::vector<char32_t>& p, std::vector<std::vector<Range>>& classes) : p_(p), classes_(classes) {}

  Node Parse() {
    Node n = Alternation(0);
    if (i_ < p_.size()) Fail(p_[i_] == ')' ? "unmatched )" : "unexpected character");
    return n;
  }

 private:
  [[noreturn]] void Fail(const std::string& why) const {
    throw ConsoleError(why + " at character " + std::to_string(i_ + 1));
  }
  bool More() const { return i_ < p_.size(); }
  char32_t Peek() const { return p_[i_]; }

  Node Alternation(int depth) {
    Node first = Concatenation(depth);
    if (!More() || Peek() != '|') return first;
    Node alt;
    alt.kind = Node::Alt;
    alt.kids.push_back(std::move(first));
    while (More() && Peek() == '|') {
      ++i_;
      alt.kids.push_back(Concatenation(depth));
    }
    return alt;
  }

  Node Concatenation(int depth) {
    Node cat;
    cat.kind = Node::Concat;
    while (More() && Peek() != '|' && Peek() != ')') cat.kids.push_back(Quantified(depth));
    return cat;
  }

  // A decimal count of {n,m}; false when the text there is not one (then `{` is literal).
  bool Count(size_t& at, int& out) const {
    size_t start = at;
    long long v = 0;
    while (at < p_.size() && p_[at] >= '0' && p_[at] <= '9') {
      v = std::min<long long>(v * 10 + (p_[at] - '0'), 1'000'000);
      ++at;
    }
    out = static_cast<int>(v);
    return at > start;
  }

  // {n}, {n,} or {n,m} at the read position: true with the bounds, and the position moved.
  bool Braces(int& min, int& max) {
    size_t at = i_ + 1;
    if (!Count(at, min)) return false;
    max = min;
    if (at < p_.size() && p_[at] == ',') {
      ++at;
      max = -1;
      if (at < p_.size() && p_[at] != '}' && !Count(at, max)) return false;
    }
    if (at >= p_.size() || p_[at] != '}') return false;
    i_ = at + 1;
    return true;
  }

  Node Quantified(int depth) {
    const bool quantifierFirst = Peek() == '*' || Peek() == '+' || Peek() == '?';
    int min = 0, max = 0;
    if (quantifierFirst || (Peek() == '{' && Braces(min, max))) Fail("nothing to repeat");
    Node atom = Atom(depth);
    for (;;) {
      if (!More()) return atom;
      const char32_t q = Peek();
      if (q == '*' || q == '+' || q == '?') {
        ++i_;
        min = q == '+' ? 1 : 0;
        max = q == '?' ? 1 : -1;
      } else if (q != '{' || !Braces(min, max)) {
        return atom;
      }
      if (max != -1 && max < min) Fail("{n,m} with m below n");
      if (min > kMaxRepeat || max > kMaxRepeat) Fail("a count above " + std::to_string(kMaxRepeat));
      if (More() && Peek() == '?') ++i_;  // lazy: the same for a yes-or-no search
      if (atom.kind == Node::LineStart || atom.kind == Node::LineEnd || atom.kind == Node::WordEdge ||
          atom.kind == Node::NotWordEdge)
        Fail("nothing to repeat");
      Node rep;
      rep.kind = Node::Repeat;
      rep.min = min;
      rep.max = max;
      rep.kids.push_back(std::move(atom));
      atom = std::move(rep);
    }
  }

  Node Atom(int depth) {
    Node n;
    const char32_t c = p_[i_++];
    switch (c) {
      case '(': {
        if (depth >= kMaxNesting) Fail("groups nested deeper than " + std::to_string(kMaxNesting));
        if (More() && Peek() == '?') {
          if (i_ + 1 < p_.size() && p_[i_ + 1] == ':')
            i_ += 2;
          else
            Fail("look-around groups are not supported");
        }
        n = Alternation(depth + 1);
        if (!More() || Peek() != ')') Fail("missing )");
        ++i_;
        return n;
      }
      case '[': return ClassAtom();
      case '.': n.kind = Node::Any; return n;
      case '^': n.kind = Node::LineStart; return n;
      case '$': n.kind = Node::LineEnd; return n;
      case '\\': return Escape();
      default: n.kind = Node::Char; n.c = c; return n;
    }
  }

  int AddClass(std::vector<Range> ranges, bool negate) {
    ranges = Normalise(std::move(ranges));
    classes_.push_back(negate ? Complement(ranges) : ranges);
    return static_cast<int>(classes_.size() - 1);
  }

  Node ClassNode(const std::vector<Range>& ranges, bool negate) {
    Node n;
    n.kind = Node::Class;
    n.cls = AddClass(ranges, negate);
    return n;
  }

  int Hex(size_t digits) {
    if (i_ + digits > p_.size()) Fail("a short hexadecimal escape");
    int v = 0;
    for (size_t k = 0; k < digits; ++k) {
      const char32_t h = p_[i_++];
      const int d = h >= '0' && h <= '9' ? int(h - '0') : h >= 'a' && h <= 'f' ? int(h - 'a' + 10)
                    : h >= 'A' && h <= 'F' ? int(h - 'A' + 10) : -1;
      if (d < 0) Fail("a bad hexadecimal escape");
      v = v * 16 + d;
    }
    return v;
  }

  // One escaped character (after the backslash); a class escape fills `set` and returns
  // false. `inClass`: \b is a backspace there, an edge outside.
  bool EscapedChar(char32_t& out, std::vector<Range>& set, bool& negated, bool inClass) {
    if (!More()) Fail("a pattern cannot end with \\");
    const char32_t e = p_[i_++];
    negated = false;
    switch (e) {
      case 'd': set = Digits(); return false;
      case 'D': set = Digits(); negated = true; return false;
      case 'w': set = WordChars(); return false;
      case 'W': set = WordChars(); negated = true; return false;
      case 's': set = Spaces(); return false;
      case 'S': set = Spaces(); negated = true; return false;
      case 'n': out = '\n'; return true;
      case 'r': out = '\r'; return true;
      case 't': out = '\t'; return true;
      case 'f': out = '\f'; return true;
      case 'v': out = '\v'; return true;
      case '0': out = 0; return true;
      case 'x': out = static_cast<char32_t>(Hex(2)); return true;
      case 'u': out = static_cast<char32_t>(Hex(4)); return true;
      case 'b':
        if (inClass) {
          out = '\b';
          return true;
        }
        break;
      default: break;
    }
    if (e >= '1' && e <= '9') Fail("back-references are not supported");
    if ((e >= 'a' && e <= 'z') || (e >= 'A' && e <= 'Z')) Fail(std::string("unknown escape \\") + char(e));
    out = e;  // an escaped punctuation mark or any other character stands for itself
    return true;
  }

  Node Escape() {
    if (More() && (Peek() == 'b' || Peek() == 'B')) {
      Node n;
      n.kind = Peek() == 'b' ? Node::WordEdge : Node::NotWordEdge;
      ++i_;
      return n;
    }
    char32_t c = 0;
    std::vector<Range> set;
    bool negated = false;
    if (!EscapedChar(c, set, negated, false)) return ClassNode(set, negated);
    Node n;
    n.kind = Node::Char;
    n.c = c;
    return n;
  }

  Node ClassAtom() {
    bool negate = false;
    if (More() && Peek() == '^') {
      negate = true;
      ++i_;
    }
    std::vector<Range> ranges;
    // One member: a character (true) or a whole set (false, added already).
    auto member = [&](char32_t& c) {
      if (Peek() != '\\') {
        c = p_[i_++];
        return true;
      }
      ++i_;
      std::vector<Range> set;
      bool negated = false;
      if (EscapedChar(c, set, negated, true)) return true;
      if (negated) set = Complement(Normalise(set));
      ranges.insert(ranges.end(), set.begin(), set.end());
      return false;
    };
    while (More() && Peek() != ']') {
      char32_t lo = 0;
      if (!member(lo)) continue;
      if (i_ + 1 < p_.size() && Peek() == '-' && p_[i_ + 1] != ']') {
        ++i_;
        char32_t hi = 0;
        if (!member(hi)) Fail("a range cannot end with a class escape");
        if (hi < lo) Fail("a range out of order");
        ranges.push_back({lo, hi});
      } else {
        ranges.push_back({lo, lo});
      }
    }
    if (!More()) Fail("missing ]");
    ++i_;
    return ClassNode(ranges, negate);
  }

  const std::vector<char32_t>& p_;
  std::vector<std::vector<Range>>& classes_;
  size_t i_ = 0;
};

class Compiler {
 public:
  explicit Compiler(std::vector<Inst>& prog) : prog_(prog) {}

  void Emit(const Node& n) {
    switch (n.kind) {
      case Node::Empty: break;
      case Node::Char: Add({Op::Char, n.c}); break;
      case Node::Any: Add({Op::Any}); break;
      case Node::Class: Add({Op::Class, 0, n.cls}); break;
      case Node::LineStart: Add({Op::LineStart}); break;
      case Node::LineEnd: Add({Op::LineEnd}); break;
      case Node::WordEdge: Add({Op::WordEdge}); break;
      case Node::NotWordEdge: Add({Op::NotWordEdge}); break;
      case Node::Concat:
        for (const Node& k : n.kids) Emit(k);
        break;
      case Node::Alt: {
        // split L1, next; L1: a; jmp end; next: split L2, ... ; last alternative
        std::vector<int> jumps;
        for (size_t k = 0; k + 1 < n.kids.size(); ++k) {
          const int split = Add({Op::Split});
          prog_[static_cast<size_t>(split)].x = Here();
          Emit(n.kids[k]);
          jumps.push_back(Add({Op::Jmp}));
          prog_[static_cast<size_t>(split)].y = Here();
        }
        Emit(n.kids.back());
        for (int j : jumps) prog_[static_cast<size_t>(j)].x = Here();
        break;
      }
      case Node::Repeat: {
        const Node& body = n.kids[0];
        for (int k = 0; k < n.min; ++k) Emit(body);
        if (n.max == -1) {
          // loop: split body, end; body; jmp loop
          const int loop = Add({Op::Split});
          prog_[static_cast<size_t>(loop)].x = Here();
          Emit(body);
          const int back = Add({Op::Jmp});
          prog_[static_cast<size_t>(back)].x = loop;
          prog_[static_cast<size_t>(loop)].y = Here();
        } else {
          std::vector<int> splits;
          for (int k = n.min; k < n.max; ++k) {
            const int split = Add({Op::Split});
            prog_[static_cast<size_t>(split)].x = Here();
            splits.push_back(split);
            Emit(body);
          }
          for (int s : splits) prog_[static_cast<size_t>(s)].y = Here();
        }
        break;
      }
    }
  }
  int Add(Inst i) {
    if (prog_.size() >= kMaxProgram)
      throw ConsoleError("the pattern is too large once its repeats are written out (over " +
                         std::to_string(kMaxProgram) + " steps)");
    prog_.push_back(i);
    return static_cast<int>(prog_.size() - 1);
  }
  int Here() const { return static_cast<int>(prog_.size()); }

 private:
  std::vector<Inst>& prog_;
};

}  // namespace

struct ConsoleRegex::Impl {
  std::string pattern;
  std::vector<Inst> prog;
  std::vector<std::vector<Range>> classes;
};

ConsoleRegex::ConsoleRegex(std::string_view pattern) : impl_(std::make_unique<Impl>()) {
  impl_->pattern = std::string(pattern);
  auto bad = [&](const std::string& why) {
    return ConsoleError("bad regular expression \"" + impl_->pattern + "\": " + why);
  };
  if (pattern.size() > kMaxPattern)
    throw bad("longer than " + std::to_string(kMaxPattern) + " characters");
  try {
    const std::vector<char32_t> chars = Decode(impl_->pattern);
    Parser parser(chars, impl_->classes);
    Node tree = parser.Parse();
    Compiler compiler(impl_->prog);
    compiler.Emit(tree);
    compiler.Add({Op::Match});
  } catch (const ConsoleError& e) {
    throw bad(e.what());
  }
}

ConsoleRegex::~ConsoleRegex() = default;
ConsoleRegex::ConsoleRegex(ConsoleRegex&&) noexcept = default;
ConsoleRegex& ConsoleRegex::operator=(ConsoleRegex&&) noexcept = default;

bool ConsoleRegex::Search(const std::string& text) const {
  const Impl& m = *impl_;
  if (text.size() > kMaxText)
    throw ConsoleError("~ " + m.pattern + ": the value is " + std::to_string(text.size()) +
                       " bytes long; a pattern is matched against at most " + std::to_string(kMaxText));
  const uint64_t work = static_cast<uint64_t>(text.size() + 1) * m.prog.size();
  if (work > kMaxWork)
    throw ConsoleError("~ " + m.pattern + ": a value of " + std::to_string(text.size()) +
                       " bytes is too long for a pattern this large");
  const std::vector<char32_t> s = Decode(text);
  const size_t n = s.size();
  const size_t size = m.prog.size();

  // The threads at this position and the next, each an instruction; `mark` keeps one of each
  // per position, which also ends loops that match nothing.
  std::vector<int> current, next, stack;
  std::vector<size_t> mark(size, SIZE_MAX);
  current.reserve(size);
  next.reserve(size);
  stack.reserve(size);

  // Follows jumps, splits and assertions from `pc` at position `at`, and adds the threads
  // that wait for a character to `list`. True when one reaches the end of the pattern.
  auto add = [&](std::vector<int>& list, int pc, size_t at, size_t generation) {
    stack.clear();
    stack.push_back(pc);
    while (!stack.empty()) {
      const int i = stack.back();
      stack.pop_back();
      if (mark[static_cast<size_t>(i)] == generation) continue;
      mark[static_cast<size_t>(i)] = generation;
      const Inst& in = m.prog[static_cast<size_t>(i)];
      switch (in.op) {
        case Op::Match: return true;
        case Op::Jmp: stack.push_back(in.x); break;
        case Op::Split:
          stack.push_back(in.y);
          stack.push_back(in.x);
          break;
        case Op::LineStart:
          if (at == 0) stack.push_back(i + 1);
          break;
        case Op::LineEnd:
          if (at == n) stack.push_back(i + 1);
          break;
        case Op::WordEdge:
        case Op::NotWordEdge: {
          const bool before = at > 0 && IsWordChar(s[at - 1]);
          const bool after = at < n && IsWordChar(s[at]);
          if ((before != after) == (in.op == Op::WordEdge)) stack.push_back(i + 1);
          break;
        }
        default: list.push_back(i); break;
      }
    }
    return false;
  };

  for (size_t at = 0;; ++at) {
    // A new start at every position: the search is not anchored.
    if (add(current, 0, at, at)) return true;
    if (at == n) return false;
    const char32_t c = s[at];
    next.clear();
    for (int i : current) {
      const Inst& in = m.prog[static_cast<size_t>(i)];
      bool step = false;
      if (in.op == Op::Char) {
        step = in.c == c;
      } else if (in.op == Op::Any) {
        step = !IsLineTerminator(c);
      } else if (in.op == Op::Class) {
        const auto& ranges = m.classes[static_cast<size_t>(in.x)];
        auto it = std::upper_bound(ranges.begin(), ranges.end(), c,
                                   [](char32_t v, const Range& r) { return v < r.lo; });
        step = it != ranges.begin() && c <= std::prev(it)->hi;
      }
      if (step && add(next, i + 1, at + 1, at + 1)) return true;
    }
    current.swap(next);
  }
}

}  // namespace outpost
