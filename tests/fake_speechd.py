#!/usr/bin/env python3
"""A stand-in speech service for the tests: enough of SSIP (the protocol of
speech-dispatcher) on a Unix socket for a client to connect, set itself up,
cancel and speak. Every message it is asked to speak goes to a file, one line
each. With --hang-after N it stops answering after the Nth message, as a
stopped service does; with --close-after N it closes the client's socket there.

Usage: fake_speechd.py SOCKET SAID_FILE [--hang-after N | --close-after N]
"""
import os
import socket
import sys
import threading
import time


def serve(conn, said_path, hang_after, close_after, counter):
    data = b""

    def lines():
        nonlocal data
        while True:
            while b"\n" not in data:
                chunk = conn.recv(4096)
                if not chunk:
                    return
                data += chunk
            line, data = data.split(b"\n", 1)
            yield line.rstrip(b"\r").decode("utf-8", "replace")

    def reply(text):
        conn.sendall(text.encode() + b"\r\n")

    receiving = None
    for line in lines():
        if receiving is not None:
            if line != ".":
                receiving.append(line[1:] if line.startswith("..") else line)
                continue
            with counter["lock"]:
                counter["n"] += 1
                n = counter["n"]
                with open(said_path, "a") as f:
                    f.write(" ".join(receiving) + "\n")
            receiving = None
            if hang_after and n >= hang_after:
                # Reads nothing more and never answers: the client waits.
                time.sleep(3600)
            if close_after and n >= close_after:
                conn.close()
                return
            reply("225-%d" % n)
            reply("225 OK MESSAGE QUEUED")
            continue
        word = line.split(" ", 1)[0].upper()
        if word == "SPEAK":
            receiving = []
            reply("230 OK RECEIVING DATA")
        elif word == "QUIT":
            reply("231 HAPPY HACKING")
            conn.close()
            return
        elif word == "CANCEL":
            reply("210 OK CANCELED")
        else:
            reply("200 OK")


def main():
    path, said = sys.argv[1], sys.argv[2]
    hang_after = close_after = 0
    if len(sys.argv) > 4 and sys.argv[3] == "--hang-after":
        hang_after = int(sys.argv[4])
    if len(sys.argv) > 4 and sys.argv[3] == "--close-after":
        close_after = int(sys.argv[4])
    if os.path.exists(path):
        os.unlink(path)
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.bind(path)
    server.listen(8)
    counter = {"n": 0, "lock": threading.Lock()}
    while True:
        conn, _ = server.accept()
        threading.Thread(target=serve, args=(conn, said, hang_after, close_after, counter),
                         daemon=True).start()


if __name__ == "__main__":
    main()
