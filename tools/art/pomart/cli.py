"""The shared command line of the generators: `[group ...]` writes those groups (all by
default) and rewrites the inventories; `--check` writes nothing and fails when a fresh
regeneration differs from the committed SVGs."""
import sys

from . import run


def main(argv, doc, groups, which, extra_check=None):
    """Runs one generator's command line; returns the exit status (0 ok, 1 check failed, 2 usage).
    extra_check, if given, returns more problem lines for --check."""
    if any(a in ("-h", "--help") for a in argv):
        print(doc)
        return 0
    check = "--check" in argv
    names = [a for a in argv if a != "--check"]
    unknown = [a for a in names if a not in groups]
    if unknown or (check and names):
        print("unknown group %s; groups: %s (or --check alone)" % (", ".join(unknown) or "with --check",
                                                                   " ".join(groups)), file=sys.stderr)
        return 2
    if check:
        problems = (extra_check() if extra_check else []) + run.differences(groups, which)
        for line in problems:
            print(line)
        print("art check:", "ok" if not problems else "%d problems" % len(problems))
        return 1 if problems else 0
    run.generate(groups, names or list(groups), which=which)
    print("wrote", " ".join(names or groups))
    return 0
