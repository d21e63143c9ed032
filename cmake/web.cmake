# The WebAssembly build: ricerca.wasm, the page ricerca.html, and ricerca,
# the command that runs ricerca.wasm under Node.
#
# The program as linked waits for input in read(2) like any program.  In a
# page, nothing may wait inside a call: Binaryen's Asyncify, applied to the
# one import that reads, lets that call return to the page and be resumed
# once the input is there.

set(mancanti)
find_program(RICERCA_WASM_OPT wasm-opt)
find_program(RICERCA_NODE node)
find_program(RICERCA_NPM npm)
foreach(voce RICERCA_WASM_OPT:binaryen RICERCA_NODE:nodejs RICERCA_NPM:npm)
	string(REPLACE ":" ";" voce "${voce}")
	list(GET voce 0 variabile)
	list(GET voce 1 pacchetto)
	if(NOT ${variabile})
		list(APPEND mancanti ${pacchetto})
	endif()
endforeach()
if(mancanti)
	list(JOIN mancanti " " mancanti)
	message(FATAL_ERROR "the web build needs what these Debian packages "
		"give: ${mancanti}")
endif()

set_target_properties(ricerca PROPERTIES OUTPUT_NAME ricerca-sincrono
	SUFFIX .wasm)
set(web ${PROJECT_SOURCE_DIR}/web)

add_custom_command(OUTPUT ricerca.wasm
	COMMAND ${RICERCA_WASM_OPT} -O2 --asyncify
		--pass-arg=asyncify-imports@wasi_snapshot_preview1.fd_read
		$<TARGET_FILE:ricerca> -o ricerca.wasm
	DEPENDS ricerca
	VERBATIM)

# The terminal, and the inflater of its script, come from npm, at the
# versions that package-lock.json pins.
add_custom_command(OUTPUT ${web}/node_modules/.package-lock.json
	COMMAND ${RICERCA_NPM} ci --no-audit --no-fund --loglevel=error
	WORKING_DIRECTORY ${web}
	DEPENDS ${web}/package.json ${web}/package-lock.json
	VERBATIM)

add_custom_command(OUTPUT ricerca.html
	COMMAND ${RICERCA_NODE} ${web}/assembla.js ricerca.wasm ricerca.html
	DEPENDS ricerca.wasm ${web}/assembla.js ${web}/pagina.html
		${web}/pagina.css ${web}/bersagli.js ${web}/requisiti.js ${web}/ospite.js
		${web}/disciplina.js ${web}/tema.js ${web}/copia.js ${web}/tastiera.js
		${web}/ricordo.js ${web}/dimensioni.js ${web}/schermo.js ${web}/corsa.js
		${web}/stato.js ${web}/regole.js ${web}/tocco.js ${web}/salva.js
		${web}/stampa.js ${web}/cornice.js ${web}/scheda.js
		${web}/trascrizione.js ${web}/voce.js ${web}/ridisposizione.js
		${web}/luogo.js ${web}/parole.js ${web}/turno.js ${web}/programma.js
		${web}/terminale.js ${web}/primo.js ${web}/incluso.js ${web}/pagina.js
		${web}/node_modules/.package-lock.json
	VERBATIM)
add_custom_target(pagina ALL DEPENDS ricerca.wasm ricerca.html)

# The command is a script beside the module it runs.
configure_file(${web}/comando.cjs ricerca COPYONLY)
configure_file(${web}/ospite.js ospite.mjs COPYONLY)

# The page's tests type into it in real browsers, and compare its screen
# with the native program's on a real terminal: RICERCA_NATIVO names that
# program, built the ordinary way.
if(BUILD_TESTING)
	set(RICERCA_NATIVO ${PROJECT_SOURCE_DIR}/build/ricerca CACHE FILEPATH
		"The native program that the page's screens are compared with")
	find_program(RICERCA_TMUX tmux)
	find_program(RICERCA_CHROMIUM NAMES chromium chromium-browser)
	find_program(RICERCA_FIREFOX NAMES firefox-esr firefox)
	# WebKit is WebKitGTK's MiniBrowser, driven by WebKitWebDriver on a
	# virtual display.
	find_program(RICERCA_WEBKIT MiniBrowser
		PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/webkit2gtk-4.1
		/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1
		/usr/lib/aarch64-linux-gnu/webkit2gtk-4.1 NO_DEFAULT_PATH)
	find_program(RICERCA_WEBKITDRIVER WebKitWebDriver)
	find_program(RICERCA_XVFB_RUN xvfb-run)
	if(NOT RICERCA_WEBKITDRIVER OR NOT RICERCA_XVFB_RUN)
		set(RICERCA_WEBKIT RICERCA_WEBKIT-NOTFOUND)
	endif()
	# The line being typed, by the line discipline and by the keys, in Node.
	add_test(NAME pagina_regole
		COMMAND ${RICERCA_NODE} --test ${web}/prove/regole.test.js)
	# The browsers that the page is built for, as derived from the list.
	add_test(NAME pagina_bersagli
		COMMAND ${RICERCA_NODE} --test ${web}/prove/bersagli.test.js)
	# The page as assembled, against the browsers it supports.
	add_test(NAME pagina_browser_supportati
		COMMAND ${RICERCA_NODE} ${web}/prove/browser-supportati.js
			${CMAKE_CURRENT_BINARY_DIR}/ricerca.html)
	set(nome_chromium chromium)
	set(nome_firefox firefox)
	set(nome_webkit "webkit (webkit2gtk-driver and xvfb)")
	# The page heard through a screen reader, Orca, on a desktop of its own:
	# a virtual display, a window manager, a session bus with the
	# accessibility bus, and speech-dispatcher with a stand-in voice; in
	# Chromium and Firefox.
	set(lettore)
	foreach(voce Xvfb:xvfb dbus-daemon:dbus dbus-send:dbus openbox:openbox
			orca:orca pgrep:procps speech-dispatcher:speech-dispatcher
			xdotool:xdotool at-spi-bus-launcher:at-spi2-core)
		string(REPLACE ":" ";" voce "${voce}")
		list(GET voce 0 programma)
		list(GET voce 1 pacchetto)
		find_program(RICERCA_LETTORE_${programma} ${programma}
			PATHS /usr/libexec /usr/lib/at-spi2-core)
		if(NOT RICERCA_LETTORE_${programma})
			list(APPEND lettore ${pacchetto})
		endif()
	endforeach()
	if(lettore)
		list(REMOVE_DUPLICATES lettore)
		list(JOIN lettore " " lettore)
		message(WARNING "the page heard with a screen reader needs ${lettore}: "
			"left out")
	endif()
	enable_testing()
	foreach(browser chromium firefox webkit)
		string(TOUPPER ${browser} variabile)
		if(NOT RICERCA_TMUX OR NOT RICERCA_${variabile})
			message(WARNING "the page's tests in ${browser} need tmux and "
				"${nome_${browser}}: left out")
			continue()
		endif()
		add_test(NAME pagina_${browser}
			COMMAND ${RICERCA_NODE} --test ${web}/prove/pagina.test.js)
		set(ambiente RICERCA_BROWSER=${browser}
			RICERCA_${variabile}=${RICERCA_${variabile}}
			RICERCA_WEBKITDRIVER=${RICERCA_WEBKITDRIVER}
			RICERCA_PAGINA=${CMAKE_CURRENT_BINARY_DIR}/ricerca.html
			RICERCA_NATIVO=${RICERCA_NATIVO})
		set_tests_properties(pagina_${browser} PROPERTIES
			TIMEOUT 1200 ENVIRONMENT "${ambiente}")
		# The dialogue printed and saved.
		add_test(NAME pagina_consegna_${browser}
			COMMAND ${RICERCA_NODE} --test ${web}/prove/consegna.test.js)
		set_tests_properties(pagina_consegna_${browser} PROPERTIES
			TIMEOUT 600 ENVIRONMENT "${ambiente}")
		if(browser STREQUAL webkit)
			continue()
		endif()
		# A finger on the terminal, the page at the student's text size and
		# zoomed in, the terminal at another size, the page in a frame of
		# another site, and the first screen before the terminal: WebKit's
		# driver sends no touches, sets no text size, drives no frames and
		# runs no script before the page's, and WebKitGTK's window is no
		# narrower than a width of its own, wider than a small phone.
		foreach(prova tocco ingrandita ridimensiona cornice primo)
			add_test(NAME pagina_${prova}_${browser}
				COMMAND ${RICERCA_NODE} --test ${web}/prove/${prova}.test.js)
			set_tests_properties(pagina_${prova}_${browser} PROPERTIES
				TIMEOUT 600 ENVIRONMENT "${ambiente}")
		endforeach()
		if(lettore)
			continue()
		endif()
		add_test(NAME pagina_lettore_${browser}
			COMMAND ${RICERCA_NODE} --test ${web}/prove/lettore.test.js)
		# Orca runs once for a user: the two take turns.
		set_tests_properties(pagina_lettore_${browser} PROPERTIES
			RESOURCE_LOCK orca TIMEOUT 600 ENVIRONMENT "${ambiente}")
	endforeach()
endif()
