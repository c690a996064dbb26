#!/usr/bin/env python3
"""`velmora-admin password` at a terminal: it asks twice and never shows what
is typed; the file it writes holds no clear password and only its owner reads it."""

import os
import pathlib
import pty
import select
import stat
import subprocess
import sys
import tempfile
import time

admin = sys.argv[1]
SECRET = "Segreta-Prova-42"


def talk(home, lines):
    """Runs the command on a terminal, typing each line once it is asked for."""
    controller, terminal = pty.openpty()
    env = dict(os.environ, VELMORA_HOME=home)
    process = subprocess.Popen([admin, "password", "1"], stdin=terminal, stdout=terminal,
                               stderr=terminal, env=env, close_fds=True)
    os.close(terminal)
    shown = b""
    typed = 0
    deadline = time.time() + 60
    while time.time() < deadline:
        ready, _, _ = select.select([controller], [], [], 0.2)
        if ready:
            try:
                chunk = os.read(controller, 1024)
            except OSError:
                break
            if not chunk:
                break
            shown += chunk
            # Each line is typed once its prompt has appeared.
            if typed < len(lines) and shown.count(b"password") > typed:
                os.write(controller, lines[typed].encode() + b"\n")
                typed += 1
        elif process.poll() is not None:
            break
    process.wait(timeout=60)
    os.close(controller)
    return process.returncode, shown.decode("utf-8", "replace")


failures = []
with tempfile.TemporaryDirectory() as home:
    code, shown = talk(home, [SECRET, SECRET])
    if code != 0:
        failures.append(f"exit code {code}:\n{shown}")
    if SECRET in shown:
        failures.append(f"the password was shown:\n{shown}")
    for prompt in ("Nuova password del livello 1:", "Ripeti la nuova password:"):
        if prompt not in shown:
            failures.append(f"no prompt {prompt!r}:\n{shown}")
    ini = pathlib.Path(home) / "norva_loc" / "accesso.ini"
    if not ini.exists():
        failures.append("no accesso.ini")
    else:
        if SECRET.lower().encode() in ini.read_bytes().lower():
            failures.append("the password is in the file")
        mode = stat.S_IMODE(ini.stat().st_mode)
        if mode != 0o600:
            failures.append(f"accesso.ini has mode {mode:o}")

    # Two different answers change nothing.
    before = ini.read_bytes() if ini.exists() else b""
    code, shown = talk(home, ["uno-diverso", "due-diverso"])
    if code != 1 or "non coincidono" not in shown:
        failures.append(f"different answers: exit code {code}:\n{shown}")
    if ini.exists() and ini.read_bytes() != before:
        failures.append("different answers changed the file")

print("\n".join(failures) if failures else "ok")
sys.exit(1 if failures else 0)
