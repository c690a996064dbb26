#!/usr/bin/env python3
"""The code size check on small trees made here: it reports the files over
800 lines and the functions over 150 (signature to closing brace), wherever
they are defined, and nothing at the limits or in braces that hold no code."""

import pathlib
import subprocess
import sys
import tempfile

here = pathlib.Path(__file__).resolve().parent
script = here.parent.parent / "scripts" / "check-code-size"


def body(lines):
    """Statements filling a function body to the given number of lines."""
    return "".join(f"    total += {i};\n" for i in range(lines))


def function(head, lines, tail="}\n"):
    """A function of exactly `lines` lines: its head line, its body, its brace."""
    return head + "\n" + body(lines - 2) + tail


LONG_FUNCTIONS = (
    "#include <QString>\n"
    "namespace velmora {\n"
    "namespace {\n"
    "// Braces in comments { and literals do not count.\n"
    'const char* kOpen = "{{{";\n'
    "constexpr int kWidths[3] = {1, 2, 3};\n"
    "enum Column { Id, Name };\n"
    + function("int atTheLimit(int total) {", 150) + "\n"
    + function("int overTheLimit(int total) {", 151) + "\n"
    "} // namespace\n"
    "class Window {\n"
    "public:\n"
    + function("    int inlineMember(int total) const {", 152)
    + "};\n"
    # Members initialised with braces come before the body.
    "Window::Window(int a)\n"
    "    : first_{a}, second_(a) {\n"
    + body(149)
    + "    auto later = [&] {\n"
    + "        return 1;\n"
    + "    };\n"
    + "}\n"
    + "bool Window::operator==(const Window& other) const {\n"
    + body(149)
    + "}\n"
    "} // namespace velmora\n"
)

expected = """\
File oltre 800 righe:
src/frame/long_file.cpp: 801 righe
Funzioni oltre 150 righe:
src/dishes/dish_screen.cpp:159: overTheLimit: 151 righe
src/dishes/dish_screen.cpp:314: inlineMember: 152 righe
src/dishes/dish_screen.cpp:467: Window::Window: 155 righe
src/dishes/dish_screen.cpp:622: Window::operator==: 151 righe
"""


def run(tree):
    return subprocess.run([sys.executable, str(script), str(tree)],
                          capture_output=True, text=True)


failures = []
with tempfile.TemporaryDirectory() as top:
    tree = pathlib.Path(top) / "long"
    (tree / "src" / "dishes").mkdir(parents=True)
    (tree / "src" / "frame").mkdir(parents=True)
    (tree / "src" / "dishes" / "dish_screen.cpp").write_text(LONG_FUNCTIONS)
    (tree / "src" / "frame" / "long_file.cpp").write_text("int x;\n" * 801)
    (tree / "src" / "frame" / "full_file.cpp").write_text("int x;\n" * 800)
    # Not a source file: never read.
    (tree / "src" / "frame" / "notes.txt").write_text("x\n" * 900)
    found = run(tree)
    if found.returncode != 1:
        failures.append(f"long tree: exit code {found.returncode}, expected 1")
    if found.stdout != expected:
        failures.append("long tree, output:\n" + found.stdout + found.stderr
                        + "expected:\n" + expected)

    clean = pathlib.Path(top) / "clean"
    (clean / "src" / "frame").mkdir(parents=True)
    (clean / "src" / "frame" / "short.cpp").write_text(
        function("int shortOne(int total) {", 150) + "int x;\n" * 100)
    passed = run(clean)
    if passed.returncode != 0 or passed.stdout:
        failures.append(f"clean tree: exit code {passed.returncode}, output:\n{passed.stdout}"
                        + passed.stderr)

print("\n".join(failures) if failures else "ok")
sys.exit(1 if failures else 0)
