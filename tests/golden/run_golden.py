"""Runs one golden replay through zorvane-sim and compares its output byte
for byte with the expected file beside the script, or rewrites that file.

    run_golden.py SIM SCRIPT [--update | --sync-test N[,N...]]

With --sync-test the runner plays the script once for each N, going back N
steps every N steps and playing them again (its --sync-test): every step
must come out as it did the first time, and the output must still match.

The working folder must hold the data folder 3dModels. The runner's
arguments come from the script's `# args:` line (e.g. `# args: --duel`)."""
import json
import os
import subprocess
import sys


def runner_args(script_path):
    """Arguments named on the script's `# args:` line (none: full build)."""
    with open(script_path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("# args:"):
                return line[len("# args:"):].split()
    return []


def dump_lines(script_path):
    """Script line numbers of the dump commands, in order."""
    with open(script_path, encoding="utf-8") as f:
        return [n for n, line in enumerate(f, start=1) if line.split()[:1] == ["dump"]]


def leaf_differences(expected, actual, path="", out=None, limit=8):
    """Paths of the first few values that differ between two parsed states."""
    out = [] if out is None else out
    if len(out) >= limit:
        return out
    if isinstance(expected, dict) and isinstance(actual, dict):
        for key in list(expected) + [k for k in actual if k not in expected]:
            where = f"{path}.{key}" if path else key
            if key not in expected or key not in actual:
                out.append(f"{where}: {'missing' if key not in actual else 'unexpected'}")
            else:
                leaf_differences(expected[key], actual[key], where, out, limit)
            if len(out) >= limit:
                break
    elif isinstance(expected, list) and isinstance(actual, list) and len(expected) == len(actual) \
            and not all(isinstance(v, (int, float)) for v in expected + actual):
        for i, (e, a) in enumerate(zip(expected, actual)):
            leaf_differences(e, a, f"{path}[{i}]", out, limit)
            if len(out) >= limit:
                break
    elif expected != actual:
        shown = [json.dumps(v, ensure_ascii=False) for v in (expected, actual)]
        shown = [s if len(s) <= 120 else s[:117] + "..." for s in shown]
        out.append(f"{path or '(state)'}: expected {shown[0]}, got {shown[1]}")
    return out


def describe_mismatch(name, script_path, expected, actual):
    exp_lines = expected.decode("utf-8", "replace").splitlines()
    act_lines = actual.decode("utf-8", "replace").splitlines()
    report = [f"{name}: output differs from {name}.expected "
              f"({len(exp_lines)} dumps expected, {len(act_lines)} printed)"]
    dumps = dump_lines(script_path)
    for k, (e, a) in enumerate(zip(exp_lines, act_lines)):
        if e == a:
            continue
        where = f"script line {dumps[k]}" if k < len(dumps) else "no matching dump line"
        report.append(f"first difference in dump {k + 1} ({where}):")
        try:
            report += ["  " + d for d in leaf_differences(json.loads(e), json.loads(a))]
        except ValueError:
            at = next((i for i, (x, y) in enumerate(zip(e, a)) if x != y), min(len(e), len(a)))
            report.append(f"  expected ...{e[max(0, at - 80):at + 80]}...")
            report.append(f"  got      ...{a[max(0, at - 80):at + 80]}...")
        break
    else:
        if len(exp_lines) == len(act_lines):
            report.append("the dumps match line by line; the bytes differ (line ends or final newline)")
    return "\n".join(report)


def main(argv):
    sync = len(argv) == 5 and argv[3] == "--sync-test"
    if not (len(argv) == 3 or (len(argv) == 4 and argv[3] == "--update") or sync):
        print(__doc__, file=sys.stderr)
        return 2
    sim, script_path = argv[1], os.path.abspath(argv[2])
    update = len(argv) == 4
    name = os.path.splitext(os.path.basename(script_path))[0]
    expected_path = os.path.splitext(script_path)[0] + ".expected"
    if sync:
        return max(compare(sim, script_path, name, expected_path, ["--sync-test", n]) for n in argv[4].split(","))
    return compare(sim, script_path, name, expected_path, [], update)


def compare(sim, script_path, name, expected_path, extra, update=False):
    p = subprocess.run([sim, *runner_args(script_path), *extra, script_path], capture_output=True, timeout=1200)
    name = " ".join([name, *extra])
    if p.returncode != 0:
        print(f"{name}: zorvane-sim ended with {p.returncode}: {p.stderr.decode(errors='replace').strip()}",
              file=sys.stderr)
        return 1
    if update:
        with open(expected_path, "wb") as f:
            f.write(p.stdout)
        print(f"{name}: wrote {len(p.stdout)} bytes")
        return 0
    try:
        with open(expected_path, "rb") as f:
            expected = f.read()
    except FileNotFoundError:
        print(f"{name}: no {name}.expected beside the script (scripts/regen-golden.sh writes it)", file=sys.stderr)
        return 1
    if p.stdout != expected:
        print(describe_mismatch(name, script_path, expected, p.stdout), file=sys.stderr)
        return 1
    print(f"{name}: {len(p.stdout)} bytes identical")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
