#!/usr/bin/python3
"""Runs one end-to-end scenario of tests/e2e/scenarios against a built program folder.

    /usr/bin/python3 tests/e2e/run.py --bin BUILD/bin SCENARIO
    /usr/bin/python3 tests/e2e/run.py --installed --bin PREFIX/usr/bin SCENARIO

The run checks its tools, then runs itself again inside its own D-Bus session
(dbus-run-session), where it starts Xvfb and the accessibility bus, and calls the scenario's
run(e2e) with an E2E object (below). Exit status: 0 passed, 1 failed, 77 skipped (the reason
is printed; ctest shows the test as skipped).
"""

import argparse
import importlib
import os
import shutil
import sys
import tempfile
import traceback

sys.dont_write_bytecode = True  # keep the source tree clean
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import vestrel_e2e  # noqa: E402

SKIPPED = 77
TOOLS = ("Xvfb", "xdpyinfo", "xdotool", "dbus-run-session", "dbus-send")
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


class E2E:
    """What a scenario gets: programs to start (each in a fresh folder) and the desktop."""

    def __init__(self, bin_dir, workdir, desktop, installed=False):
        self.bin_dir = bin_dir
        self.workdir = workdir
        self.desktop = desktop
        self.installed = installed
        self.programs = []

    def start_program(self, name="home", wait_ready=True):
        """Starts the program in a fresh program folder `name` (installed: in the user's own
        data folder, as it is)."""
        program = vestrel_e2e.Program(self.bin_dir, self.workdir, name,
                                      installed=self.installed)
        self.programs.append(program)
        return program.start(wait_ready)

    def restart_program(self, previous, wait_ready=True):
        """Starts the program again in the folder an earlier (ended) run left."""
        name = os.path.basename(previous.home)
        runs = sum(1 for p in self.programs if p.home == previous.home)
        program = vestrel_e2e.Program(self.bin_dir, self.workdir, name, fresh=False,
                                      run=runs + 1, installed=self.installed)
        self.programs.append(program)
        return program.start(wait_ready)

    def start_on_session(self, seed):
        """An existing user's start: the program runs once on a fresh folder (its first-start
        window closed) and ends, `seed(program)` writes the saved session, and the program
        starts again on it. Returns that program and its main window once the start-up account
        check has shown the balance (and brought the account's signatures)."""
        first = self.start_program()
        first.dismiss_first_start()
        if first.terminate() != 0:
            raise vestrel_e2e.Failure("the first run did not end cleanly")
        seed(first)
        program = self.restart_program(first)
        program.dismiss_first_start(timeout=5)
        main = program.main_window()
        program.find("label", lambda n: vestrel_e2e.normalized(n).endswith(" СМС"), main,
                     timeout=60)
        return program, main

    def close(self):
        for program in self.programs:
            program.kill()


def missing_tools():
    missing = [t for t in TOOLS if shutil.which(t) is None]
    if not os.access(BUS_LAUNCHER, os.X_OK):
        missing.append(BUS_LAUNCHER + " (at-spi2-core)")
    try:
        import pyatspi  # noqa: F401
    except ImportError:
        missing.append("pyatspi (python3-pyatspi)")
    return missing


def outer(args):
    missing = missing_tools()
    if missing:
        print("SKIPPED: missing %s" % ", ".join(missing), flush=True)
        return SKIPPED
    command = ["dbus-run-session", "--", sys.executable, os.path.abspath(__file__), "--inside",
               "--bin", args.bin, args.scenario] + (["--installed"] if args.installed else [])
    env = dict(os.environ)
    env.pop("DBUS_SESSION_BUS_ADDRESS", None)  # our own session, never the caller's
    env.pop("DISPLAY", None)  # our own display, never the caller's
    return os.spawnvpe(os.P_WAIT, command[0], command, env)


def inside(args):
    scenario = importlib.import_module("scenarios." + args.scenario)
    workdir = tempfile.mkdtemp(prefix="vestrel-e2e-%s-" % args.scenario)
    e2e = None
    try:
        with vestrel_e2e.Desktop(workdir) as desktop:
            e2e = E2E(os.path.abspath(args.bin), workdir, desktop, args.installed)
            try:
                scenario.run(e2e)
            except vestrel_e2e.Skip:
                raise
            except BaseException:
                print("FAILED: %s" % args.scenario, flush=True)
                traceback.print_exc()
                sys.stderr.flush()
                for program in e2e.programs:
                    if program.app is not None:
                        program.print_tree()
                    print("---- output of the program (%s) ----\n%s---- end ----"
                          % (program.log_path, program.output()), flush=True)
                print(desktop.state(), flush=True)
                desktop.screenshot(os.path.join(workdir, "failure.png"))
                print("files of the run kept in %s" % workdir, flush=True)
                return 1
            finally:
                e2e.close()
    except vestrel_e2e.Skip as e:
        print("SKIPPED: %s" % e, flush=True)
        if e2e is not None:
            for program in e2e.programs:
                print("---- output of the program ----\n%s---- end ----" % program.output())
        return SKIPPED
    shutil.rmtree(workdir, ignore_errors=True)
    print("PASSED: %s" % args.scenario, flush=True)
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bin", required=True, help="the program folder of a build (bin/)")
    parser.add_argument("--installed", action="store_true",
                        help="--bin is the bin/ of an installation: the program keeps its data"
                        " in the user's XDG folders")
    parser.add_argument("--inside", action="store_true", help=argparse.SUPPRESS)
    parser.add_argument("scenario", help="a module name of tests/e2e/scenarios")
    args = parser.parse_args()
    return inside(args) if args.inside else outer(args)


if __name__ == "__main__":
    sys.exit(main())
