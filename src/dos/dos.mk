# The DOS build: GLIMVORA.COM, a flat .COM for a 386 or later, made by the
# host's g++ as 16-bit code (32-bit operands, run with operand prefixes) and
# linked into one 64 KB segment from offset 100h. Debian's g++-multilib gives
# the 32-bit headers. Also the test tools of tests/dos, built the same way.
#   make -f src/dos/dos.mk [DOS_BUILD=build-dos]
DOS_BUILD ?= build-dos
CXX16 ?= g++
# The interpreter in the DOS build's own arithmetic: 16-bit cursor sums and
# differences, and its decimal conversion of ten or more digits.
DEFINES16 = -DGLIMVORA_DOS_ARITHMETIC
CXXFLAGS16 = $(DEFINES16) -m16 -march=i386 -std=c++20 -Os -ffreestanding -fno-exceptions -fno-rtti \
  -fno-pic -fno-pie -fno-stack-protector -fno-asynchronous-unwind-tables \
  -fno-threadsafe-statics -fno-tree-loop-distribute-patterns \
  -ffunction-sections -fdata-sections \
  -Wall -Wextra -Wpedantic -Wshadow -Werror -Isrc -MMD -MP
LDFLAGS16 = -m elf_i386 --no-warn-rwx-segments -T src/dos/com.ld --gc-sections -nostdlib

# The shared core: the console model, the interpreter, the run sequence.
CORE = src/console/console.cpp $(wildcard src/ansi/*.cpp) $(wildcard src/front/*.cpp)
# The start-up and the system calls every DOS program here needs.
RUNTIME = $(addprefix src/dos/,start.cpp runtime.cpp dos_calls.cpp bios.cpp break_hooks.cpp)
# The viewer's own DOS parts: the console backend, the files, the entry.
VIEWER = $(addprefix src/dos/,bios_pc.cpp text_screen.cpp bios_keys.cpp keyboard_break.cpp \
  screen_start.cpp command_tail.cpp dos_environment.cpp standard_output_line.cpp main.cpp)
TOOLS = KEYS SCREEN VMODE TAIL BREAK

obj = $(patsubst %.cpp,$(DOS_BUILD)/obj/%.o,$(1))

.PHONY: all tools FORCE
all: $(DOS_BUILD)/GLIMVORA.COM tools
tools: $(foreach t,$(TOOLS),$(DOS_BUILD)/tools/$(t).COM)

# Objects are made again when the flags change.
$(DOS_BUILD)/flags: FORCE
	@mkdir -p $(DOS_BUILD)
	@echo '$(CXXFLAGS16)' | cmp -s - $@ || echo '$(CXXFLAGS16)' > $@
FORCE:

$(DOS_BUILD)/obj/%.o: %.cpp $(DOS_BUILD)/flags
	@mkdir -p $(dir $@)
	$(CXX16) $(CXXFLAGS16) -c $< -o $@

$(DOS_BUILD)/%.elf:
	@mkdir -p $(dir $@)
	ld $(LDFLAGS16) -Map $(@:.elf=.map) -o $@ $^

$(DOS_BUILD)/%.COM: $(DOS_BUILD)/%.elf
	objcopy -O binary $< $@

$(DOS_BUILD)/GLIMVORA.elf: $(call obj,$(RUNTIME) $(CORE) $(VIEWER))
TOOL_BASE = $(RUNTIME) src/dos/command_tail.cpp
$(DOS_BUILD)/tools/KEYS.elf: $(call obj,$(TOOL_BASE) tests/dos/tools/keys.cpp)
$(DOS_BUILD)/tools/SCREEN.elf: $(call obj,$(TOOL_BASE) tests/dos/tools/screen.cpp)
$(DOS_BUILD)/tools/VMODE.elf: $(call obj,$(TOOL_BASE) tests/dos/tools/vmode.cpp)
$(DOS_BUILD)/tools/TAIL.elf: $(call obj,$(TOOL_BASE) tests/dos/tools/tail.cpp)
$(DOS_BUILD)/tools/BREAK.elf: $(call obj,$(TOOL_BASE) tests/dos/tools/break.cpp)

.PRECIOUS: $(DOS_BUILD)/%.elf $(DOS_BUILD)/tools/%.elf
-include $(shell find $(DOS_BUILD)/obj -name '*.d' 2>/dev/null)
