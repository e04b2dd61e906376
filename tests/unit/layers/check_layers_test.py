"""The layer check on small hand-written target graphs: each case adds one link or target to a
graph that passes, and names the fault the checker must report (none when it is allowed)."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "..", "scripts"))
import check_layers  # noqa: E402

TABLE = """
libs: vestrel_common
model: vestrel_model
logic: vestrel_contacts vestrel_contacts_vcard vestrel_messaging
allow vestrel_contacts -> vestrel_contacts_vcard
forms: vestrel_contacts_forms vestrel_messaging_forms
programs: vestrel
"""

# As cmake --graphviz writes it, legend included.
HEAD = """digraph "Vestrel" {
node [
  fontsize = "12"
];
subgraph clusterLegend {
  label = "Legend";
  color = black;
  edge [ style = invis ];
  legendNode0 [ label = "Executable", shape = egg ];
  legendNode1 [ label = "Static Library", shape = octagon ];
  legendNode0 -> legendNode1 [ style = solid ];
}
    "node0" [ label = "vestrel_common", shape = octagon ];
    "node1" [ label = "vestrel_model", shape = octagon ];
    "node2" [ label = "vestrel_contacts", shape = octagon ];
    "node3" [ label = "vestrel_contacts_vcard", shape = octagon ];
    "node4" [ label = "vestrel_messaging", shape = octagon ];
    "node5" [ label = "vestrel_contacts_forms", shape = octagon ];
    "node6" [ label = "vestrel_messaging_forms", shape = octagon ];
    "node7" [ label = "vestrel", shape = egg ];
    "node8" [ label = "Qt6::Core", shape = doubleoctagon ];
    "node9" [ label = "contacts_tests", shape = egg ];
    "node1" -> "node0" [ style = solid ] // vestrel_model -> vestrel_common
    "node1" -> "node8" [ style = solid ] // vestrel_model -> Qt6::Core
    "node2" -> "node1" [ style = solid ] // vestrel_contacts -> vestrel_model
    "node2" -> "node3" [ style = solid ] // vestrel_contacts -> vestrel_contacts_vcard
    "node4" -> "node1" [ style = solid ] // vestrel_messaging -> vestrel_model
    "node5" -> "node2" [ style = solid ] // vestrel_contacts_forms -> vestrel_contacts
    "node6" -> "node4" [ style = solid ] // vestrel_messaging_forms -> vestrel_messaging
    "node6" -> "node2" [ style = solid ] // vestrel_messaging_forms -> vestrel_contacts
    "node7" -> "node5" [ style = dotted ] // vestrel -> vestrel_contacts_forms
    "node7" -> "node6" [ style = dotted ] // vestrel -> vestrel_messaging_forms
    "node9" -> "node6" [ style = dotted ] // contacts_tests -> vestrel_messaging_forms
"""
TAIL = "}\n"


def faults(extra="", table=TABLE):
    return check_layers.check(HEAD + extra + TAIL, check_layers.Table(table))


class CheckLayers(unittest.TestCase):
    def test_faults_of_one_added_link_or_target(self):
        cases = [
            ("the graph as it is", "", []),
            ("a link to a lower layer", '"node5" -> "node0"\n', []),
            ("an allowed link within a layer", '"node2" -> "node3"\n', []),
            ("a test program links anything", '"node9" -> "node7"\n', []),
            ("a link up", '"node1" -> "node2" [ style = solid ] // x\n',
             ["vestrel_model (model) links vestrel_contacts, a higher layer (logic)"]),
            ("contacts links messaging", '"node2" -> "node4" [ style = solid ]\n',
             ["vestrel_contacts links vestrel_messaging within the layer logic without an "
              "allow line"]),
            ("the allow line runs one way", '"node3" -> "node2"\n',
             ["vestrel_contacts_vcard links vestrel_contacts within the layer logic without "
              "an allow line"]),
            ("a section's forms link another's", '"node6" -> "node5"\n',
             ["vestrel_messaging_forms links vestrel_contacts_forms within the layer forms "
              "without an allow line"]),
            ("a program links up from the table", '"node2" -> "node7"\n',
             ["vestrel_contacts (logic) links vestrel, a higher layer (programs)"]),
            ("a library without a layer",
             '"node10" [ label = "vestrel_new", shape = octagon ];\n"node10" -> "node4"\n',
             ["vestrel_new: a library missing from cmake/layers.txt"]),
            ("a shared library without a layer",
             '"node10" [ label = "newlib", shape = doubleoctagon ];\n',
             ["newlib: a library missing from cmake/layers.txt"]),
            ("an executable without a layer",
             '"node10" [ label = "new_bench", shape = egg ];\n"node10" -> "node1"\n', []),
        ]
        for name, extra, expected in cases:
            with self.subTest(name):
                self.assertEqual(faults(extra), expected)

    def test_a_table_target_the_build_lacks(self):
        self.assertEqual(faults(table=TABLE + "programs: vestrel-gone\n"),
                         ["vestrel-gone: in cmake/layers.txt but not a target of the build"])

    def test_tables_it_refuses(self):
        cases = [
            ("allow across layers", TABLE + "allow vestrel_contacts_forms -> vestrel_model\n"),
            ("allow of an unknown target", TABLE + "allow vestrel_model -> vestrel_x\n"),
            ("a target twice", TABLE + "programs: vestrel_model\n"),
            ("a layer split by another", TABLE + "logic: vestrel_email\n"),
            ("a line without a layer", TABLE + "vestrel_email\n"),
            ("allow without a target", TABLE + "allow vestrel_contacts ->\n"),
        ]
        for name, table in cases:
            with self.subTest(name):
                with self.assertRaises(ValueError):
                    check_layers.Table(table)


if __name__ == "__main__":
    unittest.main()
