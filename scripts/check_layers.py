#!/usr/bin/env python3
"""Checks that the CMake targets link one way: down the layers of cmake/layers.txt.

    check_layers.py --dot FILE [--table cmake/layers.txt]
        checks a graph written by `cmake --graphviz=FILE`;
    check_layers.py --configure SOURCE_DIR [--cmake CMAKE] [--generator G] [--table ...]
        configures SOURCE_DIR into a temporary folder (no build) with --graphviz and checks
        that graph.

A target may link the targets of lower layers; a link within a layer only where the table has
an "allow" line for it. Every library target of the build must be in the table, and every
target the table names must exist. Executables the table does not name (tests, benchmarks,
fuzz targets) are outside the check. Prints one line per fault; exit status 1 when there is
any, 2 when the input cannot be read.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile

LIBRARY_SHAPES = {"octagon", "doubleoctagon", "tripleoctagon", "pentagon", "hexagon"}
NODE = re.compile(r'^\s*"?(\w+)"?\s*\[\s*label\s*=\s*"((?:[^"\\]|\\.)*)"\s*,\s*shape\s*=\s*(\w+)')
EDGE = re.compile(r'^\s*"?(\w+)"?\s*->\s*"?(\w+)"?')


class Table:
    """cmake/layers.txt: "LAYER: TARGET..." lines, lowest layer first (a layer may continue on
    further lines of the same name), and "allow FROM -> TO..." lines for links within a
    layer. "#" starts a comment."""

    def __init__(self, text):
        self.order = []  # layer names, lowest first
        self.layer_of = {}  # target -> layer
        self.allowed = set()  # (from, to) within a layer
        for number, raw in enumerate(text.splitlines(), 1):
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            if line.startswith("allow "):
                source, arrow, targets = line[len("allow "):].partition("->")
                if not arrow or not source.strip() or not targets.split():
                    raise ValueError(f"line {number}: expected 'allow FROM -> TO...'")
                for target in targets.split():
                    self.allowed.add((source.strip(), target))
                continue
            layer, colon, targets = line.partition(":")
            layer = layer.strip()
            if not colon or not layer or " " in layer:
                raise ValueError(f"line {number}: expected 'LAYER: TARGET...'")
            if layer not in self.order:
                self.order.append(layer)
            elif self.order[-1] != layer:
                raise ValueError(f"line {number}: layer {layer} continues after another layer")
            for target in targets.split():
                if target in self.layer_of:
                    raise ValueError(f"line {number}: {target} is listed twice")
                self.layer_of[target] = layer
        for source, target in sorted(self.allowed):
            for name in (source, target):
                if name not in self.layer_of:
                    raise ValueError(f"allow {source} -> {target}: {name} has no layer")
            if self.layer_of[source] != self.layer_of[target]:
                raise ValueError(f"allow {source} -> {target}: only links within a layer need "
                                 "an allow line")

    def rank(self, target):
        return self.order.index(self.layer_of[target])


def read_graph(dot):
    """Targets (name -> shape) and links (from, to) of a cmake --graphviz file; the legend's
    nodes are left out."""
    names, shapes, links = {}, {}, []
    for line in dot.splitlines():
        node = NODE.match(line)
        if node and not node.group(1).startswith("legend"):
            names[node.group(1)] = node.group(2)
            shapes[node.group(2)] = node.group(3)
            continue
        edge = EDGE.match(line)
        if edge and not edge.group(1).startswith("legend"):
            links.append((edge.group(1), edge.group(2)))
    return shapes, [(names[a], names[b]) for a, b in links if a in names and b in names]


def check(dot, table):
    """The faults of graph `dot` against `table`, one text each, in a stable order."""
    shapes, links = read_graph(dot)
    faults = []
    for target, shape in sorted(shapes.items()):
        if shape in LIBRARY_SHAPES and "::" not in target and target not in table.layer_of:
            faults.append(f"{target}: a library missing from cmake/layers.txt")
    for target in sorted(table.layer_of):
        if target not in shapes:
            faults.append(f"{target}: in cmake/layers.txt but not a target of the build")
    for source, target in sorted(set(links)):
        if source not in table.layer_of or target not in table.layer_of:
            continue
        if table.rank(source) < table.rank(target):
            faults.append(f"{source} ({table.layer_of[source]}) links {target}, a higher layer "
                          f"({table.layer_of[target]})")
        elif table.rank(source) == table.rank(target) and (source, target) not in table.allowed:
            faults.append(f"{source} links {target} within the layer {table.layer_of[source]} "
                          "without an allow line")
    return faults


# Only the whole graph, without the imported and outside libraries.
GRAPHVIZ_OPTIONS = """set(GRAPHVIZ_EXTERNAL_LIBS FALSE)
set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)
set(GRAPHVIZ_GENERATE_DEPENDERS FALSE)
"""


def configured_graph(source_dir, cmake, generator):
    with tempfile.TemporaryDirectory(prefix="vestrel-layers-") as build:
        with open(os.path.join(build, "CMakeGraphVizOptions.cmake"), "w") as f:
            f.write(GRAPHVIZ_OPTIONS)
        dot = os.path.join(build, "targets.dot")
        command = [cmake, "-S", source_dir, "-B", build, f"--graphviz={dot}"]
        if generator:
            command += ["-G", generator]
        result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                text=True)
        if result.returncode != 0:
            sys.stdout.write(result.stdout)
            raise RuntimeError("the configuration failed")
        with open(dot, encoding="utf-8") as f:
            return f.read()


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    source = parser.add_mutually_exclusive_group(required=True)
    source.add_argument("--dot", help="a file written by cmake --graphviz")
    source.add_argument("--configure", metavar="SOURCE_DIR", help="configure this tree")
    parser.add_argument("--cmake", default="cmake")
    parser.add_argument("--generator")
    parser.add_argument("--table", help="default: cmake/layers.txt of the source tree")
    args = parser.parse_args(argv)
    root = args.configure or os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    try:
        with open(args.table or os.path.join(root, "cmake", "layers.txt"), encoding="utf-8") as f:
            table = Table(f.read())
        if args.dot:
            with open(args.dot, encoding="utf-8") as f:
                dot = f.read()
        else:
            dot = configured_graph(args.configure, args.cmake, args.generator)
    except (OSError, ValueError, RuntimeError) as e:
        print(f"check_layers: {e}")
        return 2
    faults = check(dot, table)
    for fault in faults:
        print(fault)
    if not faults:
        print(f"check_layers: {len(table.layer_of)} targets in {len(table.order)} layers, "
              "every link runs down")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
