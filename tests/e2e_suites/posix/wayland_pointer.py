# SPDX-License-Identifier: MIT
"""A virtual pointer on the compositor's seat, held until this program ends:
a headless sway has no input device, and a seat without a pointer gives its
clients none, so that the cursor commands of `swaymsg seat` reach nobody.
Speaks the Wayland wire protocol itself (zwlr_virtual_pointer_manager_v1);
prints "ready" once the pointer exists."""

import os
import socket
import struct
import sys

DISPLAY, REGISTRY = 1, 2


class Connection:
    def __init__(self):
        path = os.path.join(os.environ["XDG_RUNTIME_DIR"], os.environ["WAYLAND_DISPLAY"])
        self.socket = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.socket.connect(path)
        self.pending = b""
        self.next_id = REGISTRY + 1
        self.globals = {}  # interface -> its name on the registry

    def new_id(self):
        self.next_id += 1
        return self.next_id - 1

    def send(self, target, opcode, payload=b""):
        header = struct.pack("<II", target, (8 + len(payload)) << 16 | opcode)
        self.socket.sendall(header + payload)

    @staticmethod
    def string(text):
        data = text.encode() + b"\0"
        return struct.pack("<I", len(data)) + data + b"\0" * (-len(data) % 4)

    def events(self):
        """(object, opcode, body) of each event; ends when the compositor goes."""
        while True:
            while len(self.pending) >= 8:
                target, word = struct.unpack_from("<II", self.pending)
                size = word >> 16
                if len(self.pending) < size:
                    break
                body, self.pending = self.pending[8:size], self.pending[size:]
                yield target, word & 0xFFFF, body
            data = self.socket.recv(65536)
            if not data:
                return
            self.pending += data

    def round_trip(self):
        """Handles events until the compositor has done every request sent."""
        callback = self.new_id()
        self.send(DISPLAY, 0, struct.pack("<I", callback))  # wl_display.sync
        for target, opcode, body in self.events():
            if target == DISPLAY and opcode == 0:  # wl_display.error
                raise SystemExit("wayland error: " + body[12:].split(b"\0")[0].decode())
            if target == REGISTRY and opcode == 0:  # wl_registry.global
                name, length = struct.unpack_from("<II", body)
                self.globals[body[8:8 + length - 1].decode()] = name
            if target == callback:
                return
        raise SystemExit("the compositor closed the connection")

    def bind(self, interface, version):
        if interface not in self.globals:
            raise SystemExit(f"the compositor offers no {interface}")
        bound = self.new_id()
        self.send(REGISTRY, 0, struct.pack("<I", self.globals[interface])
                  + self.string(interface) + struct.pack("<II", version, bound))
        return bound


def main():
    wayland = Connection()
    wayland.send(DISPLAY, 1, struct.pack("<I", REGISTRY))  # wl_display.get_registry
    wayland.round_trip()
    seat = wayland.bind("wl_seat", 1)
    manager = wayland.bind("zwlr_virtual_pointer_manager_v1", 1)
    wayland.send(manager, 0, struct.pack("<II", seat, wayland.new_id()))  # create_virtual_pointer
    wayland.round_trip()
    print("ready", flush=True)
    for _ in wayland.events():  # held until the compositor or this program ends
        pass


if __name__ == "__main__":
    sys.exit(main())
