// The floor of an exec: a static program with no C library, whose entry
// point only makes the exit system call with status 0.
	.globl _start
	.text
_start:
#if defined(__x86_64__)
	mov	$60, %eax
	xor	%edi, %edi
	syscall
#elif defined(__aarch64__)
	mov	x8, #93
	mov	x0, #0
	svc	#0
#else
#error "no exit system call written for this architecture"
#endif
	.section .note.GNU-stack, "", %progbits
