"""Running the programs a benchmark measures: what they print, or a BenchError saying why not."""

import subprocess


class BenchError(Exception):
    """A benchmark that could not be measured: a program failed, hung or printed nothing."""


def run_program(argv, env, timeout, name=None):
    """Runs argv with no input and returns its standard output; name (by default the command
    line) says what ran in an error."""
    argv = [str(arg) for arg in argv]
    name = name or " ".join(argv)
    try:
        done = subprocess.run(argv, env=env, capture_output=True, text=True, timeout=timeout,
                              stdin=subprocess.DEVNULL)
    except subprocess.TimeoutExpired:
        raise BenchError(f"{name} took over {timeout} s") from None
    except OSError as error:
        raise BenchError(f"cannot start {argv[0]}: {error.strerror}") from error
    if done.returncode != 0:
        raise BenchError(f"{name} failed: {done.stderr.strip()[-500:]}")
    return done.stdout
