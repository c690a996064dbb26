#!/usr/bin/env python3
"""scripts/run on a copy of the scripts, with cmake and dpkg-query stood in:
it builds the two programs only, lets the build's progress through, and says
in Italian that the first build takes a while (only when there is no program yet)."""

import os
import pathlib
import shutil
import stat
import subprocess
import sys
import tempfile

here = pathlib.Path(__file__).resolve().parent
scripts = here.parent.parent / "scripts"
FIRST_BUILD = "Prima compilazione di Velmora: richiede alcuni minuti"

FAKE_CMAKE = """#!/bin/sh
echo "$*" >> "$CMAKE_LOG"
case "$1" in
  --build) echo "[1/2] Building CXX object main.cpp.o"; echo "[2/2] Linking CXX executable velmora" ;;
  *) echo "-- Configuring done" ;;
esac
"""
FAKE_DPKG_QUERY = "#!/bin/sh\nprintf 'install ok installed'\n"


def executable(path, text):
    path.write_text(text)
    path.chmod(path.stat().st_mode | stat.S_IXUSR)


def run_once(built):
    with tempfile.TemporaryDirectory() as tmp:
        tmp = pathlib.Path(tmp)
        (tmp / "tree" / "scripts").mkdir(parents=True)
        for name in ("run", "build", "install-deps"):
            shutil.copy(scripts / name, tmp / "tree" / "scripts" / name)
        if built:
            (tmp / "tree" / "build" / "dev" / "src").mkdir(parents=True)
            executable(tmp / "tree" / "build" / "dev" / "src" / "velmora", "#!/bin/sh\n")
        fake = tmp / "bin"
        fake.mkdir()
        executable(fake / "cmake", FAKE_CMAKE)
        executable(fake / "dpkg-query", FAKE_DPKG_QUERY)
        home = tmp / "home"
        (home / "norva_loc").mkdir(parents=True)
        (home / "norva_loc" / "user.txt").write_text("/dati/DEMO.db\r\n01\r\n")
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        env.update(PATH=f"{fake}:{env.get('PATH', '')}", VELMORA_HOME=str(home),
                   CMAKE_LOG=str(tmp / "cmake.log"))
        result = subprocess.run(["bash", str(tmp / "tree" / "scripts" / "run")],
                                capture_output=True, text=True, env=env, timeout=60)
        calls = (tmp / "cmake.log").read_text().splitlines()
        return result, calls


failures = []
for built in (False, True):
    result, calls = run_once(built)
    label = "built" if built else "first build"
    # Without a screen the script stops after the build.
    if result.returncode != 1:
        failures.append(f"{label}: exit code {result.returncode}\n{result.stdout}{result.stderr}")
    if calls[-1:] != ["--build --preset dev --target velmora velmora-admin"]:
        failures.append(f"{label}: cmake called as {calls}")
    if "[2/2] Linking CXX executable velmora" not in result.stdout:
        failures.append(f"{label}: the build's progress is hidden:\n{result.stdout}")
    if (FIRST_BUILD in result.stdout) == built:
        failures.append(f"{label}: first-build notice {'shown' if built else 'missing'}:\n"
                        + result.stdout)
print("\n".join(failures) if failures else "ok")
sys.exit(1 if failures else 0)
